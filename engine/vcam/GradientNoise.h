#pragma once

#include <cstdint>

namespace engine {

// Smooth 1D gradient noise in -1..1: continuous with continuous slope, zero at whole numbers,
// one independent curve per seed.
float GradientNoise(uint32_t seed, double x);

}  // namespace engine
