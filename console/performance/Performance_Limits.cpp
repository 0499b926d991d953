#include "console/performance/Performance_Limits.h"

#include <algorithm>
#include <string>

#include "engine/audio/SpectrumAnalyzer.h"
#include "engine/core/Log.h"

namespace Performance_Limits {
namespace {
int Clamp(int value, int lo, int hi, std::string_view setting) {
  const int used = std::clamp(value, lo, hi);
  if (used != value) {
    engine::Log::Warning(engine::FormatText("[PerformanceManager] {0} {1} is outside {2}..{3}; using {4}.",
                                            std::string(setting), value, lo, hi, used));
  }
  return used;
}
}  // namespace

int Resolution(int value, std::string_view setting) { return Clamp(value, kMinResolution, kMaxResolution, setting); }

int UpdateRate(int value, std::string_view setting) { return Clamp(value, kMinUpdateRate, kMaxUpdateRate, setting); }

int SpectrumSize(int value) {
  if (engine::SpectrumAnalyzer::IsValidBinCount(value)) return value;
  int used = engine::SpectrumAnalyzer::kMinBins;
  while (used * 2 <= std::min(value, engine::SpectrumAnalyzer::kMaxBins)) used *= 2;
  engine::Log::Warning(engine::FormatText(
      "[PerformanceManager] SpectrumSize {0} is not a power of 2 between 64 and 8192; using {1}.", value, used));
  return used;
}

}  // namespace Performance_Limits
