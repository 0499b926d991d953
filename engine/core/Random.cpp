/*
 * Draws random numbers, ranges and points from one shared mt19937_64 engine, so the order and kind
 * of calls decide what later calls return after InitState.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 engine(0x71deb4ea4ULL);
  return engine;
}
// Uniform in [0, 1) from the top 24 bits, identical on every standard library.
float Unit() { return static_cast<float>(Engine()() >> 40) / 16777216.0f; }
}  // namespace

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the width of the full int range does not fit in an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

// Dividing by 2^24 - 1, the largest 24-bit value, makes 1.0 reachable, unlike in Unit.
float Random::Value() { return static_cast<float>(Engine()() >> 40) / 16777215.0f; }

Vector3 Random::InsideUnitSphere() {
  while (true) {
    const Vector3 p{Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1};
    // Points in the cube's corners are redrawn, which keeps the spread even.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  while (true) {
    const Vector3 p = InsideUnitSphere();
    const float len = glm::length(p);
    // Too short a vector would mean dividing by nearly zero.
    if (len > 1e-4f) return p / len;
  }
}

Vector2 Random::InsideUnitCircle() {
  while (true) {
    const Vector2 p{Unit() * 2 - 1, Unit() * 2 - 1};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
