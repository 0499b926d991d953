// The texture the fracture pieces carry: the broken mesh's own mapping, side by side.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"
#include "engine/fracture/FractureCells.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A 6 x 15 x 4 block whose walls repeat their texture every 8.8 units across and 10 up, the way
// the city's facades do, and whose roof samples one plain texel.
constexpr float kAcross = 8.8f, kUp = 10.0f;
const Vector2 kRoofTexel{0.01f, 0.06f};
const Bounds kBlock(Vector3(0, 7.5f, 0), Vector3(6, 15, 4));

// Builds just the three faces the tests look at. No corner is shared between faces, so a point on
// an edge can carry a different texture coordinate on each wall.
std::shared_ptr<Mesh> Block() {
  std::vector<Vector3> positions;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  // The coordinates come from a function of the position, so the same formula can later be applied
  // to a vertex of any piece. Corners must go clockwise seen from outside for the triangles to
  // face outwards.
  const auto quad = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, std::function<Vector2(const Vector3&)> map) {
    const auto base = static_cast<uint32_t>(positions.size());
    for (const Vector3& p : {a, b, c, d}) {
      positions.push_back(p);
      uv.push_back(map(p));
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  // Adding 3 starts the texture at the left edge: x = -3 gives 0 and x = 3 gives 6 / 8.8, about
  // 0.68. At the top, y = 15 gives 1.5, so the texture repeats up the wall.
  const auto front = [](const Vector3& p) { return Vector2((p.x + 3) / kAcross, p.y / kUp); };
  const auto side = [](const Vector3& p) { return Vector2((p.z + 2) / kAcross, p.y / kUp); };
  const auto roof = [](const Vector3&) { return kRoofTexel; };
  quad({-3, 0, -2}, {-3, 15, -2}, {3, 15, -2}, {3, 0, -2}, front);  // -z
  quad({3, 0, -2}, {3, 15, -2}, {3, 15, 2}, {3, 0, 2}, side);       // +x
  quad({-3, 15, -2}, {-3, 15, 2}, {3, 15, 2}, {3, 15, -2}, roof);   // top
  auto mesh = std::make_shared<Mesh>("Block");
  mesh->SetVertices(positions);
  mesh->SetUV(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

TEST(BoxProjection, PiecesCarryTheMeshTextureAtItsScaleOrStretchedOverTheBoundsWithoutOne) {
  const std::shared_ptr<Mesh> block = Block();
  const BoxProjection own = BoxProjection::FromMesh(*block, kBlock);
  struct Case {
    const char* name;
    const BoxProjection* texture;
    std::function<Vector2(const Vector3&)> front, side, top;
  };
  // The two mappings differ clearly: in the middle of the front wall, at (0, 7.5, -2), the mesh's
  // own gives about (0.34, 0.75) and the stretched one (0.5, 0.5).
  const Case cases[] = {
      {"the mesh's mapping", &own, [](const Vector3& p) { return Vector2((p.x + 3) / kAcross, p.y / kUp); },
       [](const Vector3& p) { return Vector2((p.z + 2) / kAcross, p.y / kUp); },
       [](const Vector3&) { return kRoofTexel; }},
      {"stretched once over the bounds", nullptr, [](const Vector3& p) { return Vector2((p.x + 3) / 6, p.y / 15); },
       [](const Vector3& p) { return Vector2((p.z + 2) / 4, p.y / 15); },
       [](const Vector3& p) { return Vector2((p.x + 3) / 6, (p.z + 2) / 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cells = ComputeFractureCells(kBlock, 12, 5, Color::White(), c.texture);
    ASSERT_FALSE(cells.empty());
    int front = 0, side = 0, top = 0;
    for (const FractureCell& cell : cells) {
      const auto& vertices = cell.mesh->Vertices();
      const auto& normals = cell.mesh->Normals();
      const auto& uv = cell.mesh->UV();
      for (size_t i = 0; i < vertices.size(); ++i) {
        // Cell vertices are relative to the cell's centre; adding it gives the place on the block,
        // which the expected mapping needs.
        const Vector3 p = cell.center + vertices[i];
        const Vector3& n = normals[i];
        const std::function<Vector2(const Vector3&)>* expected = nullptr;
        // Both tests are needed: a cut inside the block can face the same way as a wall, but it
        // does not lie in the wall's plane.
        if (n.z < -0.999f && p.z < -2 + 1e-3f) {
          expected = &c.front;
          ++front;
        } else if (n.x > 0.999f && p.x > 3 - 1e-3f) {
          expected = &c.side;
          ++side;
        } else if (n.y > 0.999f && p.y > 15 - 1e-3f) {
          expected = &c.top;
          ++top;
        }
        // Cut faces and the walls the block was built without have no expected coordinate.
        if (!expected) continue;
        const Vector2 want = (*expected)(p);
        EXPECT_NEAR(uv[i].x, want.x, 1e-3f) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(uv[i].y, want.y, 1e-3f) << p.x << " " << p.y << " " << p.z;
      }
    }
    // Guards against passing with nothing compared, should the filters above match no vertex.
    EXPECT_GT(front, 8);
    EXPECT_GT(side, 8);
    EXPECT_GT(top, 8);
  }
}

TEST(BoxProjection, ABrokenMeshsPiecesTakeItsOwnMapping) {
  // Declared first because the other two are built from it; locals are destroyed in reverse, so it
  // also goes last.
  Runtime runtime;
  PhysicsWorld physics{runtime};
  RenderSystem render{runtime, nullptr};
  GameObject* block = GameObject::Create("block");
  block->AddComponent<MeshFilter>(Block());
  block->AddComponent<MeshRenderer>();
  auto* fracture = block->AddComponent<Fracture>();
  // A fixed seed gives the same pieces on each run.
  fracture->seed = 9;
  fracture->Prepare();
  // Asked for directly, so no collider or contact is needed. No step follows, so the pieces still
  // sit where they were cut; once they moved, their vertices would no longer line up with the
  // wall.
  fracture->Break({0, 7, -3}, {0, 0, 5});
  int checked = 0;
  for (FracturePiece* piece : FracturePiece::ActivePieces()) {
    const Mesh& mesh = *piece->GetMesh();
    const Vector3 center = piece->transform().GetPosition();  // the block sits unturned at the origin
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
      const Vector3 p = center + mesh.Vertices()[i];
      // Keeps only vertices that face -z and lie in the front wall's plane.
      if (mesh.Normals()[i].z > -0.999f || p.z > -2 + 1e-3f) continue;
      EXPECT_NEAR(mesh.UV()[i].x, (p.x + 3) / kAcross, 1e-3f);
      EXPECT_NEAR(mesh.UV()[i].y, p.y / kUp, 1e-3f);
      ++checked;
    }
  }
  EXPECT_GT(checked, 8) << "vertices on the front wall";
}

}  // namespace
