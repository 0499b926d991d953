// The level meter's per-frame work: one output read plus one 512-bin spectrum, and the frame-clock
// mixing that feeds them when there is no device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "AllocCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSynth.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSynth;
using engine::FFTWindow;

std::shared_ptr<AudioClip> StartTone(int owner, float frequency) {
  auto clip = AudioClip::Create("tone", AudioSynth::Sine(frequency, 1.0f, 0.25f), 1, AudioMixer::kSampleRate);
  AudioMixer::Play(clip, true, 1.0f, owner, true);
  return clip;
}

void OpenFrameClock() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer::Close();
  AudioMixer::Open(engine::AudioOutputMode::FrameClock);
}

void BM_OutputAndSpectrum512(benchmark::State& state) {
  OpenFrameClock();
  auto clip = StartTone(1, 3000);
  AudioMixer::Advance(0.5f);
  std::vector<float> buffer(512);
  const auto window = static_cast<FFTWindow>(state.range(0));
  // Warm-up: the first call per size and window makes its tables.
  AudioMixer::GetOutputData(buffer.data(), 512, 0);
  AudioMixer::GetSpectrumData(buffer.data(), 512, 0, window);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    AudioMixer::GetOutputData(buffer.data(), 512, 0);
    double sum = 0;
    for (float s : buffer) sum += static_cast<double>(s) * s;
    benchmark::DoNotOptimize(std::sqrt(sum / 512));
    AudioMixer::GetSpectrumData(buffer.data(), 512, 0, window);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before);
  AudioMixer::Close();
}
BENCHMARK(BM_OutputAndSpectrum512)
    ->Arg(static_cast<int>(FFTWindow::Rectangular))
    ->Arg(static_cast<int>(FFTWindow::Blackman))
    ->Arg(static_cast<int>(FFTWindow::BlackmanHarris))
    ->Unit(benchmark::kMicrosecond);

// One frame of mixing at 60 frames per second with several voices playing.
void BM_FrameClockMix(benchmark::State& state) {
  OpenFrameClock();
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (int i = 0; i < state.range(0); ++i) clips.push_back(StartTone(i + 1, 200.0f + 100.0f * i));
  AudioMixer::Advance(0.1f);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) AudioMixer::Advance(1.0f / 60);
  state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before);
  AudioMixer::Close();
}
BENCHMARK(BM_FrameClockMix)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
