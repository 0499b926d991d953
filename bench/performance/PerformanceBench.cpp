// The performance overlay's own cost: a whole frame with every module FULL, the frame-rate monitor
// (both ways of keeping its sorted copy), the number tables, the memory read and the audio read.
//   bench_performance --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "AllocCounter.h"
#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_FpsSamples.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_RamMonitor.h"
#include "content/PerformanceContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// A scene with a main camera and its listener, a looping tone, and the overlay with every module
// FULL; the mixer runs on the frame clock, so the audio module reads a real, changing output.
struct OverlayScene {
  OverlayScene() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer::Close();
    AudioMixer::Open(AudioOutputMode::FrameClock);
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->isMainCamera = true;
    camera->AddComponent<AudioListener>();
    auto* speaker = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    std::vector<float> tone = AudioSynth::Sweep(200, 6000, 2.0f, 0.5f);
    speaker->clip = AudioClip::Create("sweep", std::move(tone), 1, AudioMixer::kSampleRate);
    speaker->loop = true;
    speaker->Play();
    manager = content::BuildPerformanceOverlay();
    manager->SetPreset(PerformanceManager::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
  }
  ~OverlayScene() { AudioMixer::Close(); }
  Runtime runtime;
  UiSystem ui{runtime};
  PerformanceManager* manager = nullptr;
};

// Every module FULL, one frame: the runtime step (monitors, texts, graphs, material uploads) and
// the canvas batches. The goal is under 60 µs of CPU and no allocation once running.
void BM_OverlayFrameAllModulesFull(benchmark::State& state) {
  OverlayScene scene;
  // Long enough to refresh every text a few times and fill every graph.
  for (int i = 0; i < 300; ++i) {
    scene.runtime.Step(1.0f / 60);
    scene.ui.UpdateCanvases(true);
  }
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    scene.runtime.Step(1.0f / 60);
    scene.ui.UpdateCanvases(true);
  }
  const double perFrame =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = perFrame;
  state.counters["maxDB"] = scene.manager->MaxDB();
}
BENCHMARK(BM_OverlayFrameAllModulesFull)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// The same frame without the overlay: what the runtime, the mixer and the canvas system cost on
// their own, to subtract from the figure above.
void BM_SameFrameWithoutOverlay(benchmark::State& state) {
  OverlayScene scene;
  Destroy(&scene.manager->gameObject());
  for (int i = 0; i < 300; ++i) {
    scene.runtime.Step(1.0f / 60);
    scene.ui.UpdateCanvases(true);
  }
  for (auto _ : state) {
    scene.runtime.Step(1.0f / 60);
    scene.ui.UpdateCanvases(true);
  }
}
BENCHMARK(BM_SameFrameWithoutOverlay)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// One frame of the frame-rate monitor over a full ring of varied rates.
void BM_FpsMonitor(benchmark::State& state) {
  Performance_FpsSamples samples;
  samples.SetSortMode(state.range(0) == 0 ? Performance_FpsSamples::SortMode::Incremental
                                          : Performance_FpsSamples::SortMode::FullSort);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> frameTime(1.0f / 144, 1.0f / 20);
  std::vector<float> times(4096);
  for (float& t : times) t = frameTime(random);
  for (int i = 0; i < 2048; ++i) samples.AddFrame(times[static_cast<size_t>(i) % times.size()]);
  size_t i = 0;
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    samples.AddFrame(times[i++ % times.size()]);
    benchmark::DoNotOptimize(samples.OnePercentFPS());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FpsMonitor)->Arg(0)->ArgName("fullSort")->Arg(1)->Unit(benchmark::kNanosecond);

// Number-table lookups as the texts make them: hits inside the tables, misses just outside.
void BM_IntStringLookup(benchmark::State& state) {
  Performance_IntString::Init(-80, 16386);
  const bool hit = state.range(0) == 1;
  int value = 0;
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    value = (value + 7) % 1000;
    benchmark::DoNotOptimize(Performance_IntString::ToStringNonAlloc(hit ? value : 16387 + value).data());
  }
  state.counters["allocs/op"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  Performance_IntString::Dispose();
}
BENCHMARK(BM_IntStringLookup)->Arg(1)->ArgName("hit")->Arg(0);

void BM_FloatStringLookup(benchmark::State& state) {
  Performance_FloatString::Init(0, 100);
  const bool hit = state.range(0) == 1;
  float value = 0;
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    value = value > 99 ? 0.05f : value + 0.37f;
    benchmark::DoNotOptimize(Performance_FloatString::ToStringNonAlloc(hit ? value : 100.5f + value).data());
  }
  state.counters["allocs/op"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  Performance_FloatString::Dispose();
}
BENCHMARK(BM_FloatStringLookup)->Arg(1)->ArgName("hit")->Arg(0);

// The memory module's per-frame read: heap statistics once for both figures, and the resident set.
void BM_MemoryRead(benchmark::State& state) {
  Runtime runtime;
  auto* monitor = GameObject::Create("RAM")->AddComponent<Performance_RamMonitor>();
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    monitor->Sample();
    benchmark::DoNotOptimize(monitor->ReservedRam());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.counters["allocatedMiB"] = monitor->AllocatedRam();
}
BENCHMARK(BM_MemoryRead)->Unit(benchmark::kMicrosecond);

// The audio module's per-frame read: 512 output samples, their level, a 512-bin spectrum and the
// held peaks.
void BM_AudioReadAndSpectrum512(benchmark::State& state) {
  OverlayScene scene;
  scene.runtime.Step(1.0f / 60);
  Performance_AudioMonitor* monitor = scene.manager->AudioMonitor();
  for (int i = 0; i < 30; ++i) scene.runtime.Step(1.0f / 60);
  const uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    monitor->Measure(1.0f / 60);
    benchmark::DoNotOptimize(monitor->MaxDB());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.counters["bins"] = static_cast<double>(monitor->Spectrum().size());
}
BENCHMARK(BM_AudioReadAndSpectrum512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
