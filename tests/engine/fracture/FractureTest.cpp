// Fragmentation: cells, preparation, breaking on contact, the notification and the piece lifetime.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <voro++.hh>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"
#include "engine/fracture/FractureCells.h"
#include "engine/fracture/FractureGroup.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Takes no part in breaking; it is there to show that a break leaves unrelated components enabled.
class Payload : public Component {};

// One small world per test, with a list of the objects reported as broken. The runtime comes first
// because the render system is built from it, and members are destroyed in reverse order, so it
// outlives the others.
struct Scene {
  Runtime runtime;
  PhysicsWorld physics;
  std::vector<GameObject*> broken;
  int listener = 0;

  Scene() {
    listener = Fracture::OnObjectBroken.AddListener([this](GameObject& o) { broken.push_back(&o); });
  }
  // The notification is static and outlives the scene, so a listener left behind would write
  // through a dangling pointer.
  ~Scene() { Fracture::OnObjectBroken.RemoveListener(listener); }
  // Declared below the constructor, yet built before its body runs, since members are initialised
  // in order of declaration.
  RenderSystem render{runtime, nullptr};  // the null backend

  GameObject* Building(const Vector3& position, int layer = 8) {
    GameObject* b = GameObject::Create("building");
    b->layer = layer;
    b->transform().SetPosition(position);
    auto* box = b->AddComponent<BoxCollider>();
    box->SetSize({2, 4, 2});
    // Half the height up, so the box stands on the given position: at the origin it spans y 0 to 4
    // and x -1 to 1.
    box->SetCenter({0, 2, 0});
    b->AddComponent<MeshRenderer>();
    b->AddComponent<Payload>();
    return b;
  }

  // A kinematic body moved by its transform towards +x, 0.1 per step.
  GameObject* Wave(int layer = 7, bool trigger = false) {
    GameObject* w = GameObject::Create("wave");
    w->layer = layer;
    w->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* s = w->AddComponent<SphereCollider>();
    s->SetRadius(1);
    s->SetTrigger(trigger);
    // The sphere's front starts at x = -2 and a building at the origin begins at x = -1, so the
    // gap of 1 is closed in about 10 steps.
    w->transform().SetPosition({-3, 1, 0});
    return w;
  }

  void Run(GameObject* wave, int steps) {
    for (int i = 0; i < steps; ++i) {
      // Moved before the step so that the step sees the new place; 0.1 per 0.02 s is a speed of 5
      // units per second. A null wave just lets time pass.
      if (wave) wave->transform().Translate({0.1f, 0, 0}, Space::World);
      runtime.Step(0.02f);
    }
  }

  // Goes through the runtime's object search, which leaves out pieces that were deactivated and
  // pooled.
  std::vector<FracturePiece*> ActivePieces() {
    std::vector<FracturePiece*> pieces;
    runtime.FindObjectsOfType<FracturePiece>(pieces);
    return pieces;
  }
};

TEST(FractureCells, CellsFillTheBoundsAndFollowTheSeed) {
  const Bounds bounds(Vector3(0, 2, 0), Vector3(2, 4, 3));
  const auto cells = ComputeFractureCells(bounds, 12, 42);
  ASSERT_EQ(cells.size(), 12u);
  float volume = 0;
  for (const FractureCell& c : cells) {
    volume += c.volume;
    EXPECT_TRUE(bounds.Contains(c.center));
    ASSERT_TRUE(c.mesh && c.shape);
    const Mesh& m = *c.mesh;
    // Twelve indices are four triangles, the fewest that can close a solid.
    ASSERT_GE(m.Triangles().size(), 12u);
    EXPECT_EQ(m.Normals().size(), m.VertexCount());
    EXPECT_EQ(m.UV().size(), m.VertexCount());
    // Every triangle faces out of the cell (clockwise seen from outside) and the hull stays inside.
    for (size_t t = 0; t < m.Triangles().size(); t += 3) {
      const Vector3 a = m.Vertices()[m.Triangles()[t]], b = m.Vertices()[m.Triangles()[t + 1]],
                    cc = m.Vertices()[m.Triangles()[t + 2]];
      const Vector3 n = glm::cross(b - a, cc - a);  // outward for clockwise seen from outside
      // A sliver with almost no area has no dependable direction, so it is passed over.
      if (glm::length(n) < 1e-6f) continue;
      EXPECT_GT(glm::dot(n, m.Normals()[m.Triangles()[t]]), 0.0f);
      // The origin lies inside the convex cell, so an outward normal points the same way as the
      // vector from the origin to the face.
      EXPECT_GT(glm::dot(n, (a + b + cc) / 3.0f), 0.0f);  // the centroid is the mesh origin
    }
    // The collision hull is relative to the cell's centre, as the mesh is. The bounds are widened
    // a little because points on a wall may be off by rounding.
    for (int i = 0; i < c.shape->getNumPoints(); ++i) {
      const btVector3& p = c.shape->getUnscaledPoints()[i];
      EXPECT_TRUE(
          Bounds(bounds.center, bounds.Size() + Vector3(1e-3f)).Contains(c.center + Vector3(p.x(), p.y(), p.z())));
    }
  }
  // Cells that fill the box without gaps or overlaps add up to its volume, 2 * 4 * 3 = 24.
  EXPECT_NEAR(volume, 2 * 4 * 3, 1e-2f);

  const auto same = ComputeFractureCells(bounds, 12, 42);
  const auto other = ComputeFractureCells(bounds, 12, 43);
  ASSERT_EQ(same.size(), cells.size());
  // Exact equality is right here: the same seed repeats the same draws and the same arithmetic.
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(same[i].center, cells[i].center);
  EXPECT_NE(other[0].center, cells[0].center);

  // A flat plane still gives cells with a volume.
  const auto flat = ComputeFractureCells(Bounds(Vector3(0), Vector3(4, 0, 4)), 5, 7);
  EXPECT_EQ(flat.size(), 5u);
}

// Meshes, hulls and cuts are pooled: a cell is rewritten only once nothing but the pool holds it,
// and a rewritten one comes out as a fresh cut's (its hull too, though the piece that used it last
// left it scaled); cuts let go of before they finished give their place to the next.
TEST(FractureCells, PooledCellsAreReusedOnlyWhenFreeAndComeOutAsNew) {
  const Bounds bounds(Vector3(0, 2, 0), Vector3(2, 4, 3));
  const std::vector<FractureCell> held = ComputeFractureCells(bounds, 12, 42);
  int64_t newestReleased = 0;  // a mesh made later than this one was not taken from the pool
  {
    std::vector<FractureCell> dropped = ComputeFractureCells(Bounds(Vector3(5, 0, 0), Vector3(1, 7, 2)), 9, 3);
    for (FractureCell& c : dropped) {
      newestReleased = std::max(newestReleased, c.mesh->GetInstanceID());
      c.shape->setLocalScaling(btVector3(2, 3, 2));
    }
  }
  FractureCut::Reserve(4, 64);  // free slots for the cuts below to borrow
  for (uint32_t seed = 100; seed < 120; ++seed) FractureCut::Start(bounds, 30, seed, Color::White(), std::nullopt);
  const std::vector<FractureCell> again = FractureCut::Start(bounds, 12, 42, Color::White(), std::nullopt)->Finish();
  ASSERT_EQ(again.size(), held.size());
  int reused = 0;
  for (size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    for (const FractureCell& h : held) ASSERT_NE(again[i].mesh, h.mesh) << "a held mesh is never handed out";
    reused += again[i].mesh->GetInstanceID() <= newestReleased ? 1 : 0;
    const Mesh &a = *again[i].mesh, &b = *held[i].mesh;
    EXPECT_EQ(a.Vertices(), b.Vertices());
    EXPECT_EQ(a.Normals(), b.Normals());
    EXPECT_EQ(a.UV(), b.UV());
    EXPECT_EQ(a.Colors(), b.Colors());
    EXPECT_EQ(a.Triangles(), b.Triangles());
    EXPECT_EQ(again[i].center, held[i].center);
    EXPECT_EQ(again[i].volume, held[i].volume);
    const btConvexHullShape &ha = *again[i].shape, &hb = *held[i].shape;
    ASSERT_EQ(ha.getNumPoints(), hb.getNumPoints());
    for (int p = 0; p < ha.getNumPoints(); ++p) EXPECT_EQ(ha.getUnscaledPoints()[p], hb.getUnscaledPoints()[p]);
    EXPECT_EQ(ha.getLocalScaling(), hb.getLocalScaling());
    EXPECT_EQ(ha.getMargin(), hb.getMargin());
    btVector3 loA, hiA, loB, hiB;
    ha.getAabb(btTransform::getIdentity(), loA, hiA);
    hb.getAabb(btTransform::getIdentity(), loB, hiB);
    EXPECT_EQ(loA, loB);
    EXPECT_EQ(hiA, hiB);
  }
  EXPECT_GE(reused, 9) << "the cells given back (and any others free) were rewritten";
}

// Up to 39 cells are cut without a voro++ container: the pieces come out as a container would cut
// them from the same seeded points (the draws below are the ones the cut makes), to rounding.
TEST(FractureCells, DirectCutsMatchAVoroContainer) {
  struct Case {
    Bounds bounds;
    int cellCount;
    uint32_t seed;
  };
  std::vector<Case> cases = {{Bounds(Vector3(0, 2, 0), Vector3(2, 4, 3)), 12, 42},
                             {Bounds(Vector3(130.5f, 9, -61), Vector3(7, 18, 0.6f)), 39, 3},
                             {Bounds(Vector3(-4, 0, 8), Vector3(1, 30, 1)), 10, 9},
                             {Bounds(Vector3(0), Vector3(1)), 1, 5}};
  // And buildings of every shape the city has, from slabs to towers, with 2 to 39 cells.
  std::mt19937 shapes(2024);
  std::uniform_real_distribution<float> side(0.5f, 12.0f), height(1.0f, 40.0f);
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    const Vector3 size(side(shapes), height(shapes), side(shapes));
    cases.push_back({Bounds(Vector3(0, size.y * 0.5f, 0), size), 2 + static_cast<int>(seed % 38), seed});
  }
  for (const Case& c : cases) {
    const auto cells = ComputeFractureCells(c.bounds, c.cellCount, c.seed);
    const Vector3 lo = c.bounds.Min(), hi = c.bounds.Max();
    voro::container container(0, double(hi.x) - lo.x, 0, double(hi.y) - lo.y, 0, double(hi.z) - lo.z, 1, 1, 1, false,
                              false, false, 8);
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<float> ux(lo.x, hi.x), uy(lo.y, hi.y), uz(lo.z, hi.z);
    for (int i = 0; i < c.cellCount; ++i) {
      const float x = ux(rng), y = uy(rng), z = uz(rng);
      container.put(i, double(x) - lo.x, double(y) - lo.y, double(z) - lo.z);
    }
    std::vector<Vector3> centers;
    std::vector<float> volumes;
    voro::c_loop_all loop(container);
    voro::voronoicell cell;
    if (loop.start()) do {
        if (!container.compute_cell(cell, loop)) continue;
        double px, py, pz, cx, cy, cz;
        loop.pos(px, py, pz);
        cell.centroid(cx, cy, cz);
        centers.emplace_back(static_cast<float>(px + lo.x + cx), static_cast<float>(py + lo.y + cy),
                             static_cast<float>(pz + lo.z + cz));
        volumes.push_back(static_cast<float>(cell.volume()));
      } while (loop.inc());
    ASSERT_EQ(cells.size(), centers.size()) << c.cellCount << " cells";
    const float scale = glm::length(c.bounds.Size());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_NEAR(glm::length(cells[i].center - centers[i]), 0.0f, 1e-5f * scale)
          << c.cellCount << " cells, cell " << i;
      EXPECT_NEAR(cells[i].volume, volumes[i], 1e-5f * volumes[i]) << c.cellCount << " cells, cell " << i;
    }
  }
}

TEST(Fracture, UnpreparedObjectDoesNotBreak) {
  Scene scene;
  GameObject* building = scene.Building({0, 0, 0});
  auto* fracture = building->AddComponent<Fracture>();
  GameObject* wave = scene.Wave();
  // Over 40 steps the wave travels 4 units, from x = -3 to x = 1, well into the building, so
  // contact does happen.
  scene.Run(wave, 40);
  EXPECT_FALSE(fracture->IsPrepared());
  EXPECT_FALSE(fracture->IsBroken());
  EXPECT_TRUE(scene.broken.empty());
  EXPECT_TRUE(building->GetComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(scene.ActivePieces().empty());
}

TEST(Fracture, PreparedObjectBreaksOnceIntoMovingPieces) {
  Scene scene;
  GameObject* building = scene.Building({0, 0, 0});
  auto* fracture = building->AddComponent<Fracture>();
  fracture->seed = 5;
  fracture->Prepare();
  ASSERT_TRUE(fracture->IsPrepared());
  // No cell count was set, so 12 is the default.
  EXPECT_EQ(fracture->PieceCount(), 12);

  GameObject* wave = scene.Wave();
  scene.Run(wave, 25);  // the sphere reaches the building after about 10 steps and stays in contact
  // Contact lasts for many steps after the first touch, yet the break is reported once.
  ASSERT_EQ(scene.broken.size(), 1u);
  EXPECT_EQ(scene.broken[0], building);
  EXPECT_EQ(scene.broken[0]->layer, 8);
  EXPECT_TRUE(fracture->IsBroken());
  EXPECT_FALSE(building->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(building->GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(building->GetComponent<Payload>()->enabled());
  EXPECT_TRUE(building->activeSelf());

  const auto pieces = scene.ActivePieces();
  ASSERT_EQ(pieces.size(), 12u);
  int movingAway = 0;
  for (FracturePiece* p : pieces) {
    EXPECT_TRUE(p->GetMesh());
    EXPECT_EQ(p->GetSource(), building);
    // Pieces take over the layer of the object they came from.
    EXPECT_EQ(p->gameObject().layer, 8);
    auto* rb = p->GetComponent<Rigidbody>();
    EXPECT_FALSE(rb->IsKinematic());
    if (rb->GetVelocity().x > 0.5f) ++movingAway;  // pushed along the wave's heading
  }
  EXPECT_GE(movingAway, 6);

  // Asking again breaks nothing more.
  fracture->Break({0, 0, 0}, {1, 0, 0});
  scene.Run(wave, 5);
  EXPECT_EQ(scene.broken.size(), 1u);
  EXPECT_EQ(scene.ActivePieces().size(), 12u);
}

TEST(Fracture, APieceShareCutsFewerPiecesButNeverBelowTheFewest) {
  struct Case {
    int cellCount;
    float share;
    int pieces;
  };
  for (const Case& c :
       {Case{12, 1, 12}, Case{12, 2, 12}, Case{12, 0.5f, 6}, Case{16, 0.1f, FractureBase::kFewestPieces},
        Case{3, 0.1f, 3}, Case{12, 0, FractureBase::kFewestPieces}}) {
    Scene scene;
    auto* fracture = scene.Building({0, 0, 0})->AddComponent<Fracture>();
    fracture->cellCount = c.cellCount;
    fracture->Prepare(c.share);
    EXPECT_EQ(fracture->PieceCount(), c.pieces) << c.cellCount << " cells at share " << c.share;
    fracture->Break({-1, 1, 0}, {5, 0, 0});
    EXPECT_EQ(scene.ActivePieces().size(), static_cast<size_t>(c.pieces));
  }
}

// Breaks beyond the bound put the oldest pieces away, the newest break keeps all of its own; a
// lowered bound holds the same way.
TEST(Fracture, AtMostTheBoundOfPiecesFlyAndTheOldestGoFirst) {
  for (const size_t limit : {FracturePiece::kMostFlying, size_t{18}}) {
    FracturePiece::SetMostFlying(limit);
    Scene scene;
    const int breaks = static_cast<int>(limit / 12) + 2;
    std::vector<GameObject*> buildings;
    for (int i = 0; i < breaks; ++i) {
      GameObject* b = scene.Building({static_cast<float>(i) * 10, 0, 0});
      b->AddComponent<Fracture>()->Prepare();
      buildings.push_back(b);
    }
    for (int i = 0; i < breaks; ++i) {
      buildings[static_cast<size_t>(i)]->GetComponent<Fracture>()->Break({i * 10.0f - 1, 1, 0}, {5, 0, 0});
      scene.runtime.Step(0.02f);
      EXPECT_LE(FracturePiece::ActivePieces().size(), limit);
    }
    std::vector<int> perSource(static_cast<size_t>(breaks), 0);
    for (FracturePiece* p : scene.ActivePieces()) {
      const auto at = std::find(buildings.begin(), buildings.end(), p->GetSource());
      ASSERT_NE(at, buildings.end());
      ++perSource[static_cast<size_t>(at - buildings.begin())];
    }
    EXPECT_EQ(scene.ActivePieces().size(), limit);
    EXPECT_EQ(perSource[0], 0) << "the first break's pieces were the oldest";
    EXPECT_EQ(perSource.back(), 12);
    EXPECT_EQ(perSource[perSource.size() - 2], std::min(12, static_cast<int>(limit) - 12)) << limit;
  }
  FracturePiece::SetMostFlying(FracturePiece::kMostFlying);
}

// Pieces flying above a bound lowered under them go as new ones come, oldest first.
TEST(Fracture, ALoweredBoundPutsAwayTheExcessAtTheNextBreak) {
  Scene scene;
  std::vector<GameObject*> buildings;
  for (int i = 0; i < 3; ++i) {
    GameObject* b = scene.Building({static_cast<float>(i) * 10, 0, 0});
    b->AddComponent<Fracture>()->Prepare();
    buildings.push_back(b);
  }
  for (int i = 0; i < 2; ++i) {
    buildings[static_cast<size_t>(i)]->GetComponent<Fracture>()->Break({i * 10.0f - 1, 1, 0}, {5, 0, 0});
    scene.runtime.Step(0.02f);
  }
  ASSERT_EQ(scene.ActivePieces().size(), 24u);
  FracturePiece::SetMostFlying(14);
  EXPECT_EQ(scene.ActivePieces().size(), 24u) << "nothing goes before a new piece needs the room";
  buildings[2]->GetComponent<Fracture>()->Break({19, 1, 0}, {5, 0, 0});
  scene.runtime.Step(0.02f);
  int first = 0, second = 0, third = 0;
  for (FracturePiece* p : scene.ActivePieces()) {
    first += p->GetSource() == buildings[0];
    second += p->GetSource() == buildings[1];
    third += p->GetSource() == buildings[2];
  }
  EXPECT_EQ(scene.ActivePieces().size(), 14u);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 12);
  FracturePiece::SetMostFlying(0);
  EXPECT_EQ(FracturePiece::MostFlying(), 1u);
  FracturePiece::SetMostFlying(FracturePiece::kMostFlying + 5);
  EXPECT_EQ(FracturePiece::MostFlying(), FracturePiece::kMostFlying);
}

TEST(Fracture, OnlyBreakLayersAndSolidContactsBreak) {
  struct Case {
    int waveLayer;
    bool trigger;
    uint32_t breakLayers;
    bool breaks;
  };
  // breakLayers is a bit mask: 1u << 7 admits layer 7 alone, so a wave on layer 9 passes without
  // effect until bit 9 is set as well. A trigger does not break anything even on an admitted
  // layer.
  for (const Case& c : {Case{7, false, 1u << 7, true}, Case{9, false, 1u << 7, false}, Case{7, true, 1u << 7, false},
                        Case{9, false, (1u << 7) | (1u << 9), true}}) {
    // A new scene for each case, so the list of broken objects starts empty.
    Scene scene;
    GameObject* building = scene.Building({0, 0, 0});
    auto* fracture = building->AddComponent<Fracture>();
    fracture->breakLayers = c.breakLayers;
    fracture->Prepare();
    scene.Run(scene.Wave(c.waveLayer, c.trigger), 25);
    EXPECT_EQ(fracture->IsBroken(), c.breaks) << "layer " << c.waveLayer << " trigger " << c.trigger;
    EXPECT_EQ(scene.broken.size(), c.breaks ? 1u : 0u);
  }
}

TEST(Fracture, PiecesFadeAreDeactivatedAndReused) {
  Scene scene;
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
  // The slab is 1 thick, so its top lies at y = 0, where the building stands.
  ground->transform().SetPosition({0, -0.5f, 0});

  GameObject* first = scene.Building({0, 0, 0});
  auto* fracture = first->AddComponent<Fracture>();
  fracture->pieceLifetime = 2.0f;
  // The fade takes the last part of the lifetime: from 1 s to 2 s here, with alpha falling from 1
  // to 0.
  fracture->fadeDuration = 1.0f;
  fracture->Prepare();
  // The hooks through which rendering gives pieces their renderers and fades them.
  std::vector<FracturePiece*> launched;
  float lowestAlpha = 1;
  int fades = 0;
  // Both hooks are static and capture locals of this test, so they must be reset before it
  // returns.
  FracturePiece::SetLaunchHook([&](FracturePiece& p) {
    EXPECT_TRUE(p.isActiveAndEnabled());
    launched.push_back(&p);
  });
  FracturePiece::SetFadeHook([&](FracturePiece&, float alpha) {
    lowestAlpha = std::min(lowestAlpha, alpha);
    ++fades;
  });
  fracture->Break({-1, 1, 0}, {5, 0, 0});
  ASSERT_EQ(scene.ActivePieces().size(), 12u);
  EXPECT_EQ(launched.size(), 12u);
  // Counted after the first break, so the twelve pieces are already included.
  const size_t objects = scene.runtime.ObjectCount();

  auto steps = [&](float seconds) {
    // Adding 0.5 rounds to the nearest step: 0.9 / 0.02 may come out just below 45 and would
    // otherwise be cut to 44.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) scene.runtime.Step(0.02f);
  };
  // Still before the fade, which begins at 1 s.
  steps(0.9f);
  for (FracturePiece* p : scene.ActivePieces()) EXPECT_FLOAT_EQ(p->GetAlpha(), 1.0f);
  steps(0.6f);  // 1.5 s: half way through the fade
  // Alpha drops by 0.02 per step, so the tolerance allows for the time being off by about two
  // steps.
  for (FracturePiece* p : scene.ActivePieces()) EXPECT_NEAR(p->GetAlpha(), 0.5f, 0.05f);
  EXPECT_EQ(FracturePiece::ActivePieces().size(), 12u);
  steps(0.6f);  // 2.1 s
  EXPECT_TRUE(scene.ActivePieces().empty());
  EXPECT_TRUE(FracturePiece::ActivePieces().empty());
  FracturePiece::SetLaunchHook(nullptr);
  FracturePiece::SetFadeHook(nullptr);
  EXPECT_LT(lowestAlpha, 0.05f);
  // A full second is 50 steps, or 600 calls for twelve pieces; asking for 480 leaves room for
  // steps at either end.
  EXPECT_GE(fades, 12 * 40);  // every frame of the one-second fade, for each piece
  EXPECT_EQ(FracturePiece::PooledCount(), 12u);
  EXPECT_EQ(scene.physics.ColliderCount(), 1u);  // only the ground is left in the world
  // A second building reuses the pooled pieces: no new objects.
  GameObject* second = scene.Building({10, 0, 0});
  auto* f2 = second->AddComponent<Fracture>();
  f2->Prepare();
  f2->Break({9, 1, 0}, {5, 0, 0});
  EXPECT_EQ(scene.ActivePieces().size(), 12u);
  // The one new object is the second building itself.
  EXPECT_EQ(scene.runtime.ObjectCount(), objects + 1);
  for (FracturePiece* p : scene.ActivePieces()) {
    EXPECT_EQ(p->GetSource(), second);
    EXPECT_FLOAT_EQ(p->GetAlpha(), 1.0f);
    // This building spans x 9 to 11, so a reused piece left at its old place near the origin would
    // fail here.
    EXPECT_GT(p->transform().GetPosition().x, 8.5f);
  }
  EXPECT_EQ(scene.broken.size(), 2u);
}

TEST(Fracture, PiecesAreDrawnWithTheBrokenObjectsMaterialAndFadeOnTheirOwnCopy) {
  Scene scene;
  GameObject* building = scene.Building({0, 0, 0});
  auto material = Material::Create("Lit");
  material->SetMainColor({0.2f, 0.4f, 0.8f, 1});
  building->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  auto* fracture = building->AddComponent<Fracture>();
  fracture->pieceLifetime = 1.0f;
  // The fade runs from 0.5 s to 1 s, so after 0.76 s alpha is about 0.24 / 0.5 = 0.48, below the
  // 0.7 asked for later.
  fracture->fadeDuration = 0.5f;
  fracture->Prepare();
  fracture->Break({-1, 1, 0}, {5, 0, 0});
  ASSERT_FALSE(FracturePiece::ActivePieces().empty());
  for (FracturePiece* p : FracturePiece::ActivePieces()) {
    auto* renderer = p->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->enabled());
    // Until the fade starts, pieces share the building's material instead of copying it.
    EXPECT_EQ(renderer->GetSharedMaterial(), material);
    EXPECT_EQ(p->GetComponent<MeshFilter>()->GetSharedMesh(), p->GetMesh());
  }
  for (int i = 0; i < 38; ++i) scene.runtime.Step(0.02f);  // 0.76 s: half way through the fade
  for (FracturePiece* p : FracturePiece::ActivePieces()) {
    // Lowering alpha on the shared material would fade whatever else uses it, so a fading piece
    // has to hold a copy by now.
    const std::shared_ptr<Material>& own = p->GetComponent<MeshRenderer>()->GetSharedMaterial();
    ASSERT_NE(own, material);
    EXPECT_NEAR(own->GetMainColor().a, p->GetAlpha(), 1e-6f);
    EXPECT_LT(own->GetMainColor().a, 0.7f);
    EXPECT_TRUE(own->IsTransparent());
  }
  EXPECT_EQ(material->GetMainColor().a, 1.0f) << "the building's material is left alone";
}

TEST(Fracture, PiecesMadeAheadAreTheOnesABreakLaunchesAndAreDrawnTheSame) {
  Scene scene;
  GameObject* building = scene.Building({0, 0, 0});
  auto* fracture = building->AddComponent<Fracture>();
  FracturePiece::Reserve(FracturePiece::kMostFlying);
  EXPECT_EQ(FracturePiece::PooledCount(), FracturePiece::kMostFlying);
  FracturePiece::Reserve(FracturePiece::kMostFlying);
  EXPECT_EQ(FracturePiece::PooledCount(), FracturePiece::kMostFlying) << "only up to the count";
  const size_t objects = scene.runtime.ObjectCount();
  fracture->Prepare();
  fracture->Break({-1, 1, 0}, {5, 0, 0});
  EXPECT_EQ(scene.runtime.ObjectCount(), objects) << "no piece is made at the break";
  ASSERT_EQ(FracturePiece::ActivePieces().size(), 12u);
  for (FracturePiece* p : FracturePiece::ActivePieces()) {
    auto* renderer = p->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isActiveAndEnabled());
    EXPECT_EQ(renderer->GetSharedMaterial(), building->GetComponent<MeshRenderer>()->GetSharedMaterial());
    EXPECT_EQ(p->GetComponent<MeshFilter>()->GetSharedMesh(), p->GetMesh());
    EXPECT_NE(p->GetMesh(), nullptr);
  }
}

TEST(FractureGroup, TouchingAnyMemberBreaksTheWholeGroupAndReportsItsObject) {
  Scene scene;
  GameObject* root = GameObject::Create("block");
  root->layer = 8;
  auto* group = root->AddComponent<FractureGroup>();
  // The count applies to each part, not to the group as a whole.
  group->cellCount = 4;
  for (int i = 0; i < 2; ++i) {
    GameObject* part = GameObject::Create("part", &root->transform());
    part->layer = 8;
    // The parts are stacked: the lower spans y 0 to 4 and the upper 4 to 8. The wave reaches only
    // from y 0 to 2.
    part->transform().SetLocalPosition({0, float(i) * 4, 0});
    auto* box = part->AddComponent<BoxCollider>();
    box->SetSize({2, 4, 2});
    box->SetCenter({0, 2, 0});
    part->AddComponent<MeshRenderer>();
  }
  GameObject* loner = GameObject::Create("loner", &root->transform());
  loner->AddComponent<BoxCollider>();
  loner->AddComponent<Fracture>();  // breaks on its own, not with the group
  // Far above the wave, so it could break only if the group wrongly took it along.
  loner->transform().SetLocalPosition({0, 20, 0});

  EXPECT_FALSE(group->IsPrepared());
  group->Prepare();
  ASSERT_TRUE(group->IsPrepared());
  EXPECT_EQ(group->PieceCount(), 8);  // two parts of four cells; the root has nothing to cut

  scene.Run(scene.Wave(), 25);  // touches the lower part only
  ASSERT_EQ(scene.broken.size(), 1u);
  // The report names the object with the group, not the part that was touched.
  EXPECT_EQ(scene.broken[0], root);
  for (Transform* child : root->transform().Children()) {
    if (child->gameObject().name != "part") continue;
    EXPECT_FALSE(child->gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(child->gameObject().GetComponent<MeshRenderer>()->enabled());
  }
  EXPECT_TRUE(loner->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(scene.ActivePieces().size(), 8u);
}

TEST(FractureNotification, HandlersMayRemoveThemselvesAndHooksReplaceDefaults) {
  Scene scene;
  int calls = 0;
  int self = 0;
  // The id is captured by reference, because it is known only after AddListener returns; the
  // listener runs later, when self is set. Removing it during its own call must not keep the
  // scene's listener from hearing the breaks.
  self = Fracture::OnObjectBroken.AddListener([&](GameObject&) {
    ++calls;
    Fracture::OnObjectBroken.RemoveListener(self);
  });
  std::vector<GameObject*> hidden;
  // Takes the place of the default switching, so the building's renderer stays enabled unless this
  // hook turns it off.
  Fracture::SetRendererSwitch([&](GameObject& o) { hidden.push_back(&o); });
  auto mesh = std::make_shared<Mesh>();
  // Two opposite corners and no triangles are enough, as the cut takes its bounds and colour from
  // this mesh.
  mesh->SetVertices({{-1, 0, -1}, {1, 3, 1}});
  mesh->SetColors({Color::Red(), Color::Red()});
  Fracture::SetMeshLookup(
      [&](const GameObject& o) -> std::shared_ptr<const Mesh> { return o.name == "building" ? mesh : nullptr; });

  for (int i = 0; i < 2; ++i) {
    GameObject* b = scene.Building({float(i) * 10, 0, 0});
    auto* f = b->AddComponent<Fracture>();
    f->cellCount = 3;
    f->Prepare();
    f->Break({0, 0, 0}, {0, 0, 0});
  }
  // The hooks are static and refer to locals, so they are cleared before those go out of scope.
  Fracture::SetRendererSwitch(nullptr);
  Fracture::SetMeshLookup(nullptr);

  EXPECT_EQ(calls, 1);
  // Two breaks but one call, since the listener removed itself the first time; the scene's own
  // listener heard both.
  EXPECT_EQ(scene.broken.size(), 2u);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_TRUE(scene.broken[0]->GetComponent<MeshRenderer>()->enabled());  // the hook decided
  const auto pieces = scene.ActivePieces();
  ASSERT_EQ(pieces.size(), 6u);
  const Mesh& m = *pieces[0]->GetMesh();
  EXPECT_EQ(m.Colors().front(), Color::Red());
  // Cut from the looked-up mesh's bounds (y 0 to 3), not the collider's (0 to 4).
  for (FracturePiece* p : pieces) EXPECT_LT(p->transform().GetPosition().y, 3.0f);
}

// A level keeps every object it passed until it ends: a broken object and one switched off behind
// the wave give their cells back, and an object brought back is cut the same way again (with the
// seed drawn the first time).
TEST(Fracture, CellsAreGivenBackAtTheBreakAndWhenSwitchedOff) {
  Scene scene;
  auto pieceOffsets = [&](GameObject* building) {
    std::vector<Vector3> offsets;
    for (FracturePiece* p : scene.ActivePieces()) {
      offsets.push_back(p->transform().GetPosition() - building->transform().GetPosition());
    }
    std::sort(offsets.begin(), offsets.end(), [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
    return offsets;
  };
  Random::InitState(3);
  GameObject* reference = scene.Building({0, 0, 0});
  auto* kept = reference->AddComponent<Fracture>();
  kept->Prepare();
  kept->Break({-1, 1, 0}, {0, 0, 0});
  const std::vector<Vector3> expected = pieceOffsets(reference);
  ASSERT_EQ(expected.size(), 12u);
  EXPECT_EQ(kept->PieceCount(), 0);
  std::vector<std::weak_ptr<Mesh>> flying;
  for (FracturePiece* p : scene.ActivePieces()) flying.push_back(p->GetMesh());
  reference->SetActive(false);
  for (const auto& mesh : flying) EXPECT_FALSE(mesh.expired()) << "a piece in flight keeps its mesh";
  reference->SetActive(true);
  kept->Prepare();
  EXPECT_FALSE(kept->IsPrepared()) << "a broken object is not cut again";
  for (FracturePiece* p : scene.ActivePieces()) p->gameObject().SetActive(false);
  // A piece put away holds no mesh, drawn or not: only the cells' pool keeps it, for a later break.
  for (const auto& mesh : flying) EXPECT_EQ(mesh.use_count(), 1);

  Random::InitState(3);
  GameObject* building = scene.Building({20, 0, 0});
  auto* fracture = building->AddComponent<Fracture>();
  fracture->Prepare();
  building->SetActive(false);
  EXPECT_FALSE(fracture->IsPrepared());
  EXPECT_EQ(fracture->PieceCount(), 0);
  Random::Range(0, 100);  // later draws must not change the cut
  building->SetActive(true);
  fracture->Prepare();
  ASSERT_TRUE(fracture->IsPrepared());
  fracture->Break({19, 1, 0}, {0, 0, 0});
  const std::vector<Vector3> again = pieceOffsets(building);
  ASSERT_EQ(again.size(), expected.size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_NEAR(glm::length(again[i] - expected[i]), 0.0f, 1e-4f) << i;
}

TEST(Fracture, NothingToCutStaysUnprepared) {
  Scene scene;
  GameObject* empty = GameObject::Create("empty");
  auto* f = empty->AddComponent<Fracture>();
  // With neither a collider nor a mesh there are no bounds to cut, so Prepare leaves the object as
  // it was and the Break below reports nothing.
  f->Prepare();
  EXPECT_FALSE(f->IsPrepared());
  f->Break({0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(scene.broken.empty());
}

}  // namespace
