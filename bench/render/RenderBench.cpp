// Offscreen frame of a city: 2,000 buildings drawn from 20 meshes and 8 materials, a camera flying
// over it. Reports frame time, draw calls and heap allocations per frame once running.
//   build/render-rel/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace {
using namespace engine;

// Times a grid of buildings 20 wide and 100 deep in two ways: CityFrame draws it through an OpenGL
// context and waits for the GPU, CityVisibilityHeadless gives the render system no platform. Both
// move the camera forward before each runtime step of 1/60 s and read the shared allocation
// counter on either side of it. Unmeasured frames come first, so that one-time work stays out of
// the averages.
constexpr int kBuildings = 2000, kMeshes = 20, kMaterials = 8;

std::shared_ptr<Texture2D> Windows() {
  auto t = std::make_shared<Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Each 8 x 8 cell holds a 4 x 4 pane with wall around it: x = 10 gives 10 % 8 = 2, inside
      // the pane, while x = 14 gives 6, on the wall. The texture therefore has 64 panes.
      const bool pane = (x % 8) >= 2 && (x % 8) <= 5 && (y % 8) >= 2 && (y % 8) <= 5;
      t->SetPixel(x, y, pane ? Color(0.9f, 0.9f, 0.7f, 1) : Color(0.5f, 0.5f, 0.55f, 1));
    }
  }
  t->Apply();
  return t;
}

// mixed: each building takes any mesh with any material (up to 160 pairs); otherwise each of the
// 20 building kinds has its own look (mesh k with material k mod 8), as authored templates do.
void CityFrame(benchmark::State& state) {
  const bool mixed = state.range(0) != 0;
  // The final 1 replaces a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Runtime runtime;
  std::string error;
  PlatformConfig config;  // 540 x 960
  // With vsync on, a frame could wait for the display, and the figure would show the refresh
  // interval instead of the work.
  config.vsync = false;
  auto platform = Platform::Create(config, &error);
  if (!platform) {
    // SkipWithError only marks the run as failed; the return is what keeps the code below from
    // using the null platform.
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  platform->Attach(runtime);
  {
    // Lives in its own block so that it is destroyed before the platform is detached.
    RenderSystem render(runtime, platform.get());
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogStartDistance = 80;
    RenderSettings::Get().fogEndDistance = 260;

    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < kMeshes; ++i) {
      // Heights run from 4 for mesh 0 to 4 + 19 * 1.5 = 32.5 for mesh 19, so no two meshes are
      // alike even where width and depth repeat.
      meshes.push_back(Primitives::Box(
          {3.0f + static_cast<float>(i % 4), 4.0f + static_cast<float>(i) * 1.5f, 3.0f + static_cast<float>(i % 3)}));
    }
    auto windows = Windows();
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < kMaterials; ++i) {
      auto m = Material::Create("Lit");
      m->SetColor("_BaseColor",
                  Color(0.6f + 0.05f * static_cast<float>(i), 0.7f, 0.9f - 0.05f * static_cast<float>(i), 1));
      m->SetTexture("_BaseMap", windows);
      m->SetTextureScale("_BaseMap", {2, 4});
      materials.push_back(m);
    }
    // A fixed seed gives the same city on each run. The two modes still differ in their meshes,
    // because the mixed one draws two numbers per building and the other draws one.
    Random::InitState(42);
    auto ground = Material::Create("Lit");
    GameObject* g = GameObject::Create("Ground");
    g->transform().SetPosition({0, 0, 400});
    g->AddComponent<MeshFilter>(Primitives::Plane(400, 1000));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(ground);
    for (int i = 0; i < kBuildings; ++i) {
      // The result indexes the mesh vector directly, so Range must leave out its upper bound.
      const int meshIndex = Random::Range(0, kMeshes);
      // Unmixed, mesh 13 takes material 13 % 8 = 5, which keeps the city to 20 mesh and material
      // pairs.
      const int materialIndex = mixed ? Random::Range(0, kMaterials) : meshIndex % kMaterials;
      GameObject* o = GameObject::Create("Building");
      const int column = i % 20, row = i / 20;
      // Half the mesh's height, so that a box centred on its origin stands on y = 0.
      const float h = meshes[static_cast<size_t>(meshIndex)]->GetBounds().extents.y;
      o->transform().SetPosition({(static_cast<float>(column) - 9.5f) * 9.0f, h, static_cast<float>(row) * 9.0f});
      o->AddComponent<MeshFilter>(meshes[static_cast<size_t>(meshIndex)]);
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(materialIndex)]);
    }
    GameObject* camObject = GameObject::Create("Main Camera");
    Camera* camera = camObject->AddComponent<Camera>();
    camera->isMainCamera = true;
    // Lies 40 units past the end of the fog, so the far plane cuts only what is beyond the fog's
    // full distance.
    camera->farClipPlane = 300;
    camObject->transform().SetEulerAngles({20, 0, 0});
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});

    float z = 0;
    // z is kept between calls, so the measured frames go on from the 45 units reached in the
    // warm-up. At 1.5 units per frame, frame 467 would reach 700.5 and goes back to 0 instead.
    auto frame = [&] {
      z += 1.5f;
      if (z > 700) z = 0;
      camObject->transform().SetPosition({std::sin(z * 0.01f) * 30.0f, 30, z - 40});
      runtime.Step(1.0f / 60);
      // The frame is done when the GPU is: without the wait only the submission would be timed
      // (llvmpipe happens to throttle submission; a real GPU does not).
      glFinish();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm up: uploads, programs, buffer sizes

    uint64_t allocations = 0;
    int64_t frames = 0;
    double drawCalls = 0, drawn = 0;
    for (auto _ : state) {
      const uint64_t before = bench::AllocationCount();
      frame();
      allocations += bench::AllocationCount() - before;
      ++frames;
      // Summed over the run and averaged below, because the set of visible buildings changes as
      // the camera moves.
      drawCalls += render.Stats().drawCalls;
      drawn += render.Stats().renderersDrawn;
    }
    state.counters["drawCalls"] = drawCalls / static_cast<double>(frames);
    state.counters["renderersDrawn"] = drawn / static_cast<double>(frames);
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  }
  platform->Detach();
}
// Wall-clock time is needed because CPU time would leave out the time spent blocked in glFinish.
BENCHMARK(CityFrame)->Arg(0)->Arg(1)->ArgNames({"mixed"})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same city with the null backend: frustum tests and visibility only.
void CityVisibilityHeadless(benchmark::State& state) {
  Runtime runtime;
  RenderSystem render(runtime, nullptr);
  auto mesh = Primitives::Box({4, 10, 4});
  auto material = Material::Create("Lit");
  for (int i = 0; i < kBuildings; ++i) {
    GameObject* o = GameObject::Create("Building");
    o->transform().SetPosition({static_cast<float>(i % 20) * 9.0f, 5, static_cast<float>(i / 20) * 9.0f});
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  }
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->AddComponent<Camera>()->isMainCamera = true;
  float z = 0;
  for (int i = 0; i < 10; ++i) runtime.Step(1.0f / 60);
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    // The test looks at the previous value, so 700.5 is used once before the return to 0.
    z = z > 700 ? 0 : z + 1.5f;
    camObject->transform().SetPosition({90, 30, z});
    const uint64_t before = bench::AllocationCount();
    runtime.Step(1.0f / 60);
    allocations += bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(CityVisibilityHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
