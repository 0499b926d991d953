/*
 * Turns a block of samples into amplitudes in three steps: multiply by a window table, run a real
 * FFT, then scale each complex value to a magnitude. PlanFor builds the FFT state for a size and
 * the table for a window when first asked, and Analyze reuses them along with two scratch buffers
 * shared by all sizes.
 */
#include "engine/audio/SpectrumAnalyzer.h"

#include <kiss_fftr.h>

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Counts doublings from 64, so 64 gives 0, 256 gives 2 and 8192 gives 7, the last slot of plans_.
// The bin count must already have passed IsValidBinCount.
int SizeIndex(int bins) {
  int index = 0;
  for (int b = SpectrumAnalyzer::kMinBins; b < bins; b <<= 1) ++index;
  return index;
}

float WindowValue(FFTWindow window, int n, int size) {
  // Dividing by size rather than size - 1 makes the window periodic: the sample that would repeat
  // the first value falls just outside the block.
  const double x = 2.0 * std::numbers::pi * n / size;
  switch (window) {
    case FFTWindow::Rectangular:
      return 1.0f;
    case FFTWindow::Triangle:
      return static_cast<float>(1.0 - std::abs(2.0 * n / size - 1.0));
    case FFTWindow::Hamming:
      return static_cast<float>(0.54 - 0.46 * std::cos(x));
    case FFTWindow::Hanning:
      return static_cast<float>(0.5 - 0.5 * std::cos(x));
    case FFTWindow::Blackman:
      return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
    case FFTWindow::BlackmanHarris:
      return static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                                0.01168 * std::cos(3 * x));
  }
  return 1.0f;
}

}  // namespace

SpectrumAnalyzer::~SpectrumAnalyzer() {
  for (Plan& plan : plans_) {
    if (plan.fft) kiss_fftr_free(plan.fft);
  }
}

bool SpectrumAnalyzer::IsValidBinCount(int bins) {
  return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
}

SpectrumAnalyzer::Plan& SpectrumAnalyzer::PlanFor(int bins, FFTWindow window) {
  Plan& plan = plans_[static_cast<size_t>(SizeIndex(bins))];
  const int size = bins * 2;
  if (!plan.fft) plan.fft = kiss_fftr_alloc(size, 0, nullptr, nullptr);
  std::vector<float>& table = plan.windows[static_cast<size_t>(window)];
  if (table.empty()) {
    table.resize(static_cast<size_t>(size));
    double sum = 0;
    for (int n = 0; n < size; ++n) {
      table[static_cast<size_t>(n)] = WindowValue(window, n, size);
      sum += table[static_cast<size_t>(n)];
    }
    plan.inverseSum[static_cast<size_t>(window)] = static_cast<float>(1.0 / sum);
  }
  if (windowed_.size() < static_cast<size_t>(size)) {
    // Both buffers go straight to the largest size, so a later switch to more bins needs no
    // reallocation. An FFT of N real samples yields N/2 + 1 complex values, hence the extra pair.
    windowed_.resize(static_cast<size_t>(kMaxBins) * 2);
    spectrum_.resize((static_cast<size_t>(kMaxBins) + 1) * 2);
  }
  return plan;
}

bool SpectrumAnalyzer::Analyze(const float* samples, float* out, int bins, FFTWindow window) {
  if (!samples || !out || !IsValidBinCount(bins)) return false;
  Plan& plan = PlanFor(bins, window);
  const std::vector<float>& table = plan.windows[static_cast<size_t>(window)];
  const int size = bins * 2;
  for (int n = 0; n < size; ++n) windowed_[static_cast<size_t>(n)] = samples[n] * table[static_cast<size_t>(n)];
  static_assert(sizeof(kiss_fft_cpx) == 2 * sizeof(float));
  auto* binsOut = reinterpret_cast<kiss_fft_cpx*>(spectrum_.data());
  kiss_fftr(plan.fft, windowed_.data(), binsOut);
  // One-sided amplitude: the energy of the mirrored half folds into bins 1..N/2-1.
  const float scale = plan.inverseSum[static_cast<size_t>(window)];
  // With 128 samples and a rectangular window, a unit sine centred on bin 5 has raw magnitude 64;
  // times 1/128 that is 0.5, doubled 1. Bin 0 has no mirror image, and the value at index bins is
  // dropped.
  for (int k = 0; k < bins; ++k) {
    const kiss_fft_cpx c = binsOut[k];
    const float magnitude = std::sqrt(c.r * c.r + c.i * c.i) * scale;
    out[k] = k == 0 ? magnitude : 2.0f * magnitude;
  }
  return true;
}

}  // namespace engine
