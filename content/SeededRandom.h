#pragma once

#include <cstdint>

namespace content {

// The content's own generator (xorshift32), so that the city a seed gives never depends on how many
// draws the game made from engine::Random before it was built.
class SeededRandom {
 public:
  explicit SeededRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
    if (state_ == 0) state_ = 0x6d2b79f5u;
    for (int i = 0; i < 4; ++i) Next();
  }

  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // [0, 1)
  float Value() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
  float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
  // [lo, hi), lo when the range is empty.
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo)); }
  bool Chance(float p) { return Value() < p; }

 private:
  uint32_t state_;
};

}  // namespace content
