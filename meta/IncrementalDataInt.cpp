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

int IncrementalDataInt::GetValueGap(int current, int next) const { return Saturate(int64_t{next} - current); }

std::string IncrementalDataInt::ValueText(int v) const { return std::to_string(v); }
