#pragma once

#include <cstdint>

#include "engine/core/Types.h"

namespace engine {

// The process-wide random source; every draw is reproducible after InitState.
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Vector2 InsideUnitCircle();
};

}  // namespace engine
