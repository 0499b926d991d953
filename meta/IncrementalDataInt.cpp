#include "meta/IncrementalDataInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int IncrementalDataInt::ApplyValueAddStep(int v) const { return Saturate(int64_t{v} + valueStepAdd); }

int IncrementalDataInt::ApplyValueMultiplyStep(int v) const {
  const float product = valueStepMultiplier * static_cast<float>(v);
  if (std::isnan(product)) return 0;
  // nearbyint rounds in the default mode: to nearest, ties to even.
  const float rounded = std::nearbyint(product);
  if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int IncrementalDataInt::ValueAfterAddSteps(int step) const {
  // |step x add| < 2^62: exact in 64 bits, and a saturated sum stays saturated step after step.
  return Saturate(int64_t{baseValue} + int64_t{step} * valueStepAdd);
}

int IncrementalDataInt::ValueAfterMultiplySteps(int step) const {
  // v -> round(f v) is monotone for f >= 0 and its square is for f < 0, so the walk ends in a
  // fixed point or a two-value swing long before the int range of steps runs out.
  int previous = baseValue;
  int v = baseValue;
  for (int i = 0; i < step; ++i) {
    const int next = ApplyValueMultiplyStep(v);  // step i + 1
    if (next == v) return v;
    if (i > 0 && next == previous) return (step - (i + 1)) % 2 == 0 ? next : v;
    previous = v;
    v = next;
  }
  return v;
}

int IncrementalDataInt::GetValueGap(int current, int next) const { return Saturate(int64_t{next} - current); }

std::string IncrementalDataInt::ValueText(int v) const { return std::to_string(v); }
