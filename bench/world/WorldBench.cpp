// What the world content costs the game's start-up and a scene reload: building the level
// templates and the zones of the level played (the shared meshes and materials already made, as on
// every load after the first), and one zone of each kind.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/World.h"
#include "content/ZoneTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

void ClearScene(engine::Runtime& runtime) {
  for (engine::GameObject* root : runtime.RootObjects()) engine::DestroyImmediate(root);
}

void BM_BuildLevels(benchmark::State& state) {
  engine::Runtime runtime;
  engine::PhysicsWorld physics(runtime);
  // The first build also paints the textures and makes the shared meshes, once per process.
  const auto first = std::chrono::steady_clock::now();
  runtime.BeginBuild();
  content::World::FillLevel(content::World::BuildLevels(nullptr), 0);
  runtime.EndBuild();
  const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  ClearScene(runtime);
  size_t objects = 0;
  for (auto _ : state) {
    runtime.BeginBuild();
    content::World::Levels levels = content::World::BuildLevels(nullptr);
    content::World::FillLevel(levels, static_cast<int>(state.range(0)));
    runtime.EndBuild();
    benchmark::DoNotOptimize(levels);
    state.PauseTiming();
    objects = runtime.ObjectCount();
    ClearScene(runtime);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["firstBuildMs"] = firstMs;
}
BENCHMARK(BM_BuildLevels)->Arg(0)->Arg(28)->Unit(benchmark::kMillisecond);

void BM_BuildZone(benchmark::State& state) {
  engine::Runtime runtime;
  engine::PhysicsWorld physics(runtime);
  const auto kind = static_cast<content::ZoneKind>(state.range(0));
  content::ZoneTemplates::Build(kind, 1, nullptr, 0);
  ClearScene(runtime);
  for (auto _ : state) {
    runtime.BeginBuild();
    engine::GameObject* zone = content::ZoneTemplates::Build(kind, 1, nullptr, 0);
    zone->SetActive(false);
    runtime.EndBuild();
    state.PauseTiming();
    ClearScene(runtime);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildZone)->DenseRange(0, content::kZoneKindCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
