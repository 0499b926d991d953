// Physics and fracture costs: a fixed step of a city block, preparing and breaking a building, and
// refreshing the wave's hull. Allocations count every heap allocation, Bullet's included.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "BulletAllocations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"
#include "engine/fracture/FractureCells.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

uint64_t Allocations() { return bench::AllocationCount(); }

// 64 points on a half ellipsoid: the wave's hull.
std::shared_ptr<Mesh> WaveHull() {
  auto mesh = std::make_shared<Mesh>("wave");
  std::vector<Vector3> v;
  for (int r = 0; r < 8; ++r) {
    for (int s = 0; s < 8; ++s) {
      const float phi = 1.5707963f * float(r) / 7.0f;
      const float theta = 6.2831853f * float(s) / 8.0f + 0.2f * float(r);
      v.emplace_back(4 * std::cos(phi) * std::cos(theta), 3 * std::sin(phi), 2 * std::cos(phi) * std::sin(theta));
    }
  }
  mesh->SetVertices(v);
  return mesh;
}

std::shared_ptr<Mesh> DenseMesh(int rings, int segments) {
  auto mesh = std::make_shared<Mesh>("baked");
  std::vector<Vector3> v;
  for (int r = 0; r <= rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const float phi = 3.14159265f * float(r) / float(rings);
      const float theta = 6.2831853f * float(s) / float(segments);
      v.emplace_back(4 * std::sin(phi) * std::cos(theta), 3 * std::cos(phi), 2 * std::sin(phi) * std::sin(theta));
    }
  }
  mesh->SetVertices(v);
  return mesh;
}

GameObject* StaticBox(const Vector3& position, const Vector3& size, int layer) {
  GameObject* o = GameObject::Create("box");
  o->layer = layer;
  o->transform().SetPosition(position);
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// 2,000 static boxes, a kinematic wave (64-point hull and a trigger box) moving through them, and
// 50 dynamic pieces kept awake on the ground: in one pile of touching cells (the worst case), or as
// five broken buildings' worth of pieces lying apart.
void BM_FixedStepCity(benchmark::State& state) {
  const bool pile = state.range(0) == 0;
  Runtime runtime;
  PhysicsWorld physics;
  StaticBox({0, -0.5f, 100}, {400, 1, 400}, 10);
  for (int i = 0; i < 2000; ++i) {
    const int row = i / 40, column = i % 40;
    StaticBox({float(column) * 4 - 78, 1.5f, float(row) * 4}, {2, 3, 2}, 8);
  }
  GameObject* wave = GameObject::Create("wave");
  wave->layer = 7;
  wave->AddComponent<Rigidbody>()->SetKinematic(true);
  wave->AddComponent<MeshCollider>()->SetMesh(WaveHull());
  auto* trigger = wave->AddComponent<BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize({9, 6, 5});

  const auto cells = ComputeFractureCells(Bounds(Vector3(0, 2, 0), Vector3(2, 4, 2)), 50, 3);
  std::vector<Rigidbody*> pieces;
  for (int i = 0; i < 50; ++i) {
    GameObject* p = GameObject::Create("piece");
    p->layer = 8;
    const Vector3 spot =
        pile ? Vector3(100, 0.5f, 100) : Vector3(100 + float(i % 10) * 6, 0.5f, 100 + float(i / 10) * 6);
    p->transform().SetPosition(cells[static_cast<size_t>(i)].center * (pile ? 1.0f : 0.0f) + spot);
    pieces.push_back(p->AddComponent<Rigidbody>());
    p->AddComponent<MeshCollider>()->SetConvexShape(cells[static_cast<size_t>(i)].shape);
  }

  int step = 0;
  auto advance = [&] {
    // Back and forth along z through the block at 20 units per second, weaving sideways.
    const float t = float(step++) * 0.02f;
    const float z = std::fmod(t * 20.0f, 400.0f);
    wave->transform().SetPosition({20 * std::sin(t), 1, z < 200 ? z - 10 : 390 - z});
    for (Rigidbody* rb : pieces) rb->WakeUp();
    physics.FixedStep(0.02f);
  };
  for (int i = 0; i < 300; ++i) advance();  // warm up: pools and arrays at their high-water mark

  const uint64_t before = Allocations();
  size_t pairs = 0;
  for (auto _ : state) {
    advance();
    pairs += physics.ContactPairCount();
  }
  const double steps = double(state.iterations());
  state.counters["allocs_per_step"] = double(Allocations() - before) / steps;
  state.counters["touching_pairs"] = double(pairs) / steps;
  state.counters["colliders"] = double(physics.ColliderCount());
}
BENCHMARK(BM_FixedStepCity)->Arg(0)->Arg(1)->ArgName("scattered")->Unit(benchmark::kMillisecond);

GameObject* Building(const Vector3& position) {
  GameObject* b = GameObject::Create("building");
  b->layer = 8;
  b->transform().SetPosition(position);
  auto* box = b->AddComponent<BoxCollider>();
  box->SetSize({4, 12, 4});
  box->SetCenter({0, 6, 0});
  return b;
}

// Adding a Fracture and preparing its 12 cells (the component's creation is included).
void BM_PrepareBuilding12Cells(benchmark::State& state) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* building = Building({0, 0, 0});
  uint32_t seed = 1;
  for (auto _ : state) {
    auto* f = building->AddComponent<Fracture>();
    f->seed = seed++;
    f->Prepare();
    benchmark::DoNotOptimize(f->PieceCount());
    DestroyImmediate(f);
  }
}
BENCHMARK(BM_PrepareBuilding12Cells)->Unit(benchmark::kMicrosecond);

// One break of a prepared 12-cell building: pieces from the pool (steady state) or made new.
// Between breaks the pieces are put away and a frame passes, as in play: without frames the
// runtime's start queue and frame lists only grow, and the timed breaks would grow with them.
void BM_Break12Pieces(benchmark::State& state) {
  const bool pooled = state.range(0) != 0;
  Runtime runtime;
  PhysicsWorld physics;
  StaticBox({0, -0.5f, 0}, {400, 1, 400}, 10);
  std::vector<FracturePiece*> live;
  auto prepared = [] {
    GameObject* building = Building({0, 0, 0});
    auto* f = building->AddComponent<Fracture>();
    f->seed = 7;
    f->Prepare();
    return f;
  };
  auto putAway = [&](GameObject* building) {
    live.clear();
    runtime.FindObjectsOfType<FracturePiece>(live);
    for (FracturePiece* p : live) {
      if (pooled) {
        p->gameObject().SetActive(false);
      } else {
        DestroyImmediate(&p->gameObject());
      }
    }
    DestroyImmediate(building);
    runtime.Step(0);
  };
  // One break first, so that the pooled case starts from a filled pool.
  Fracture* warm = prepared();
  warm->Break({-2, 3, 0}, {10, 0, 0});
  putAway(&warm->gameObject());

  uint64_t allocations = 0, bulletAllocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fracture* f = prepared();
    const uint64_t before = Allocations();
    const uint64_t bulletBefore = bench::BulletAllocationCount();
    state.ResumeTiming();
    f->Break({-2, 3, 0}, {10, 0, 0});
    state.PauseTiming();
    allocations += Allocations() - before;
    bulletAllocations += bench::BulletAllocationCount() - bulletBefore;
    putAway(&f->gameObject());
    state.ResumeTiming();
  }
  state.counters["allocs_per_break"] = double(allocations) / double(state.iterations());
  state.counters["of_them_bullet"] = double(bulletAllocations) / double(state.iterations());
}
BENCHMARK(BM_Break12Pieces)->Arg(1)->Arg(0)->ArgName("pooled")->Unit(benchmark::kMicrosecond);

// What the break's PauseTiming/ResumeTiming pair costs by itself: part of every break figure above.
void BM_PauseResumeTiming(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PauseResumeTiming)->Unit(benchmark::kMicrosecond);

// The wave's collider refresh: a baked mesh of about 2,000 vertices becomes the new hull.
void BM_MeshColliderRefresh(benchmark::State& state) {
  Runtime runtime;
  PhysicsWorld physics;
  for (int i = 0; i < 200; ++i) StaticBox({float(i % 20) * 4 - 40, 1.5f, float(i / 20) * 4}, {2, 3, 2}, 8);
  GameObject* wave = GameObject::Create("wave");
  wave->layer = 7;
  wave->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* collider = wave->AddComponent<MeshCollider>();
  wave->transform().SetPosition({0, 1, 10});
  const auto mesh = DenseMesh(40, 50);
  for (auto _ : state) {
    collider->SetMesh(mesh);
    benchmark::DoNotOptimize(collider->HullPointCount());
  }
  state.counters["vertices"] = double(mesh->VertexCount());
  state.counters["hull_points"] = double(collider->HullPointCount());
}
BENCHMARK(BM_MeshColliderRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
