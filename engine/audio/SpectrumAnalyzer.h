#pragma once

#include <array>
#include <vector>

#include "engine/audio/FFTWindow.h"

struct kiss_fftr_state;

namespace engine {

// Amplitude spectrum of a block of samples through a real FFT.
//
// `bins` (a power of two from 64 to 8192) magnitudes are taken from 2 x bins samples, so bin k
// covers the frequency k x sampleRate / (2 x bins). Scale: every window is normalised by its
// coherent gain, so a sinusoid of amplitude A centred on a bin reads A in that bin whatever the
// window (a full-scale sine reads 1); a constant offset c reads c in bin 0. Windows are periodic.
//
// Tables and FFT plans are made once per size and window on first use; after that Analyze
// allocates nothing. Not thread-safe: the main thread owns it.
class SpectrumAnalyzer {
 public:
  static constexpr int kMinBins = 64;
  static constexpr int kMaxBins = 8192;

  SpectrumAnalyzer() = default;
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  static bool IsValidBinCount(int bins);

  // samples: 2 x bins values, oldest first. Returns false (and writes nothing) for a bad size.
  bool Analyze(const float* samples, float* out, int bins, FFTWindow window);

 private:
  static constexpr int kSizes = 8;  // 64 .. 8192 bins
  static constexpr int kWindows = 6;

  struct Plan {
    kiss_fftr_state* fft = nullptr;
    std::array<std::vector<float>, kWindows> windows;
    std::array<float, kWindows> inverseSum{};
  };

  Plan& PlanFor(int bins, FFTWindow window);

  std::array<Plan, kSizes> plans_{};
  std::vector<float> windowed_;
  std::vector<float> spectrum_;  // complex bins, re/im pairs
};

}  // namespace engine
