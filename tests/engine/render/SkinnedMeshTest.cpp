/*
 * Checks blend shapes applied on the CPU: weights go into the renderer, DrawnMesh returns the
 * deformed mesh, and BakeMesh writes the same deformation into a mesh the caller owns. The source
 * mesh is only input and is not moved by the weights. Expected positions follow from a vertex
 * moving by its delta times weight / 100, and version numbers tell a redone morph from a reused
 * one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A triangle whose blend shape 0 lifts every vertex by 2 and shape 1 pushes x by 1.
std::shared_ptr<Mesh> MorphTriangle() {
  auto mesh = std::make_shared<Mesh>("Wave");
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  mesh->SetTriangles({0, 1, 2});
  mesh->AddBlendShape({"Size", {{0, 2, 0}, {0, 2, 0}, {0, 2, 0}}, {}});
  mesh->AddBlendShape({"Push", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}});
  return mesh;
}

class SkinnedMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = GameObject::Create("Wave")->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
  }
  Runtime runtime;
  // Initialised before SetUp runs, which hands it to the renderer.
  std::shared_ptr<Mesh> mesh = MorphTriangle();
  SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(SkinnedMeshTest, WeightsBlendShapesOnTheCpu) {
  struct Case {
    float size, push;
    Vector3 firstVertex;
  };
  // Weights are percentages, add up across shapes and are not clamped at 100: 50 lifts by 2 * 0.5
  // = 1, and 150 by 3.
  const Case cases[] = {
      {0, 0, {0, 0, 0}}, {50, 0, {0, 1, 0}}, {100, 0, {0, 2, 0}}, {100, 100, {1, 2, 0}}, {150, 0, {0, 3, 0}}};
  for (const Case& c : cases) {
    renderer->SetBlendShapeWeight(0, c.size);
    renderer->SetBlendShapeWeight(1, c.push);
    const Mesh* drawn = renderer->DrawnMesh();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Vertices()[0], c.firstVertex) << "size " << c.size << " push " << c.push;
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), c.size);
  }
  // The source mesh itself never moves.
  EXPECT_EQ(mesh->Vertices()[0], Vector3(0, 0, 0));
}

TEST_F(SkinnedMeshTest, MorphIsRedoneOnlyWhenSomethingChanged) {
  renderer->SetBlendShapeWeight(0, 50);
  const Mesh* drawn = renderer->DrawnMesh();
  // Kept as a number, because a redone morph may reuse the same mesh object.
  const uint64_t version = drawn->Version();
  renderer->DrawnMesh();
  renderer->SetBlendShapeWeight(0, 50);  // same weight
  EXPECT_EQ(renderer->DrawnMesh()->Version(), version);
  renderer->SetBlendShapeWeight(0, 60);
  EXPECT_NE(renderer->DrawnMesh()->Version(), version);
  // An edit of the source mesh is picked up too.
  mesh->EditVertices()[0] = {5, 0, 0};
  mesh->MarkChanged();
  // The weight is still 60, so the moved vertex is lifted by 2 * 0.6 = 1.2.
  EXPECT_EQ(renderer->DrawnMesh()->Vertices()[0], Vector3(5, 1.2f, 0));
}

TEST_F(SkinnedMeshTest, BakeCopiesTheCurrentDeformation) {
  renderer->SetBlendShapeWeight(0, 25);
  Mesh baked;
  renderer->BakeMesh(baked);
  ASSERT_EQ(baked.VertexCount(), 3u);
  // Vertex 1 starts at y = 1 and a weight of 25 adds 2 * 0.25 = 0.5. The bounds below must follow
  // the deformed vertices, not the source.
  EXPECT_EQ(baked.Vertices()[1], Vector3(0, 1.5f, 0));
  EXPECT_EQ(baked.Triangles(), mesh->Triangles());
  EXPECT_EQ(baked.BlendShapeCount(), 0);
  EXPECT_FLOAT_EQ(baked.GetBounds().Max().y, 1.5f);
  // Later weight changes leave the baked copy as it was.
  renderer->SetBlendShapeWeight(0, 100);
  EXPECT_EQ(baked.Vertices()[1], Vector3(0, 1.5f, 0));
  renderer->BakeMesh(baked);  // baking again into the same mesh replaces it
  EXPECT_EQ(baked.Vertices()[1], Vector3(0, 3, 0));
}

TEST_F(SkinnedMeshTest, OutOfRangeIndicesAreIgnored) {
  renderer->SetBlendShapeWeight(-1, 50);
  // The mesh has shapes 0 and 1, so 2 is the first index past the end; writes there are dropped
  // and reads give 0.
  renderer->SetBlendShapeWeight(2, 50);
  EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
  EXPECT_EQ(renderer->DrawnMesh()->Vertices()[0], Vector3(0, 0, 0));
  SkinnedMeshRenderer* empty = GameObject::Create("Empty")->AddComponent<SkinnedMeshRenderer>();
  Mesh baked;
  // Without a source mesh, baking gives no vertices and DrawnMesh gives null, which callers must
  // check.
  empty->BakeMesh(baked);
  EXPECT_EQ(baked.VertexCount(), 0u);
  EXPECT_EQ(empty->DrawnMesh(), nullptr);
}

}  // namespace
}  // namespace engine
