/*
 * Gives each whole number a pseudo-random slope from its seed and blends the two neighbouring
 * slope lines.
 */
#include "engine/vcam/GradientNoise.h"

#include <cmath>

namespace engine {
namespace {

uint32_t Hash(int64_t lattice, uint32_t seed) {
  uint64_t h = static_cast<uint64_t>(lattice) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) << 32 | seed);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

// Maps the hash range 0..4294967295 linearly onto -1..1.
double Gradient(int64_t lattice, uint32_t seed) { return Hash(lattice, seed) * (2.0 / 4294967295.0) - 1.0; }

}  // namespace

float GradientNoise(uint32_t seed, double x) {
  // Floor keeps f in 0..1 below zero too: -0.25 gives cell -1 and f 0.75.
  const double cell = std::floor(x);
  const double f = x - cell;
  const auto i = static_cast<int64_t>(cell);
  const double a = Gradient(i, seed) * f;
  const double b = Gradient(i + 1, seed) * (f - 1.0);
  // Flat at both ends, so neighbouring cells join without a kink.
  const double fade = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
  // With slopes in -1..1 the curve stays within -0.5..0.5; scale it to -1..1.
  return static_cast<float>(2.0 * (a + (b - a) * fade));
}

}  // namespace engine
