/*
 * Brings settings into their valid range where they are used, and logs when a value had to be
 * replaced. The functions share one small table keyed by setting name: a bad value is looked up
 * there before it is logged, and a good value clears its entry. The same bad value is therefore
 * reported again once a good one has come between.
 */
#include "console/performance/Performance_Limits.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio/SpectrumAnalyzer.h"
#include "engine/core/Log.h"

namespace Performance_Limits {
namespace {

// The last out-of-range value warned about, per setting: a bad value is reported once, however
// often the settings are pushed again, and a new bad value is reported anew.
struct Warned {
  // An empty name marks a free slot. The view does not own its text, so a name must outlive its
  // entry, as a literal does.
  std::string_view setting;
  int value = 0;
};
std::array<Warned, 8> g_warned;

bool FirstWarning(std::string_view setting, int value) {
  for (Warned& w : g_warned) {
    if (w.setting == setting) {
      if (w.value == value) return false;
      w.value = value;
      return true;
    }
  }
  for (Warned& w : g_warned) {
    if (w.setting.empty()) {
      w = {setting, value};
      return true;
    }
  }
  // With every slot held by another setting nothing is remembered, and the warning repeats on each
  // call.
  return true;
}

void Forget(std::string_view setting) {
  for (Warned& w : g_warned) {
    if (w.setting == setting) w = {};
  }
}

int Clamp(int value, int lo, int hi, std::string_view setting) {
  const int used = std::clamp(value, lo, hi);
  if (used == value) {
    Forget(setting);
  } else if (FirstWarning(setting, value)) {
    engine::Log::Warning(engine::FormatText("[PerformanceManager] {0} {1} is outside {2}..{3}; using {4}.",
                                            std::string(setting), value, lo, hi, used));
  }
  return used;
}

}  // namespace

void Reset() { g_warned = {}; }

int Resolution(int value, std::string_view setting) { return Clamp(value, kMinResolution, kMaxResolution, setting); }

int UpdateRate(int value, std::string_view setting) { return Clamp(value, kMinUpdateRate, kMaxUpdateRate, setting); }

int SpectrumSize(int value) {
  constexpr std::string_view kSetting = "SpectrumSize";
  if (engine::SpectrumAnalyzer::IsValidBinCount(value)) {
    Forget(kSetting);
    return value;
  }
  // Doubles from the smallest size while the next step still fits: 1000 ends at 512, 10000 at
  // 8192, and 0 or a negative value stays at 64.
  int used = engine::SpectrumAnalyzer::kMinBins;
  while (used * 2 <= std::min(value, engine::SpectrumAnalyzer::kMaxBins)) used *= 2;
  if (FirstWarning(kSetting, value)) {
    engine::Log::Warning(engine::FormatText(
        "[PerformanceManager] SpectrumSize {0} is not a power of 2 between 64 and 8192; using {1}.", value, used));
  }
  return used;
}

}  // namespace Performance_Limits
