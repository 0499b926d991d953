/*
 * Does the asset's int arithmetic in 64 bits and clamps the result before storing it.
 */
#include "data/IntScriptableData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// Adding 1 to 2147483647 gives 2147483648 in 64 bits, which comes back as 2147483647.
int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void IntScriptableData::Add(int i) { SetValue(Saturate(int64_t{Value()} + i)); }

void IntScriptableData::Multiply(int m) { SetValue(Saturate(int64_t{Value()} * m)); }
