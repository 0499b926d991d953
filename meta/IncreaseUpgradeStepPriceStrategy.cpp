/*
 * Prices steps by a closed formula, without looping over earlier steps. Both methods work in 64
 * bits through the saturating Mul and Add, and narrow to int with Clamp32 last.
 */
#include "meta/IncreaseUpgradeStepPriceStrategy.h"

#include <cstdint>
#include <limits>

#include "meta/IncrementalDataBase.h"

namespace {
constexpr int64_t kMin = std::numeric_limits<int>::min();
constexpr int64_t kMax = std::numeric_limits<int>::max();

// Saturating 64-bit helpers; the result is then clamped to 32 bits.
int64_t Mul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r))
    return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return r;
}
int64_t Add(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r))
    return a < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return r;
}
int Clamp32(int64_t v) { return static_cast<int>(v < kMin ? kMin : (v > kMax ? kMax : v)); }
}  // namespace

int IncreaseUpgradeStepPriceStrategy::GetPrice(const IncrementalDataBase& incrementalData, int step) const {
  const int64_t n = step;
  // n x (n - 1) is always even, so the halving is exact.
  const int64_t triangle = Mul(n, n - 1) / 2;
  // With BasePrice 100, stepMultiplier 10 and step 3 this is 100 x 4 + 10 x 3 = 430.
  return Clamp32(Add(Mul(incrementalData.BasePrice(), n + 1), Mul(stepMultiplier, triangle)));
}

int IncreaseUpgradeStepPriceStrategy::GetUpgradeCostGap(const IncrementalDataBase& incrementalData, int step) const {
  // The same numbers give 130, the gap between 430 and the 560 of step 4.
  return Clamp32(Add(incrementalData.BasePrice(), Mul(stepMultiplier, step)));
}
