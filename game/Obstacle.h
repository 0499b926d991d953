#pragma once

#include "engine/core/Component.h"

// Something that hurts the wave: while the wave touches it, the wave shrinks at this obstacle's
// rate instead of its own.
class Obstacle : public engine::Component {
 public:
  float decreaseSizeMultiplier = 50;  // the wave's shrink per second while touching this
  bool currentlyCollided = false;     // set at the first contact and kept

  ~Obstacle() override = default;

  // Called on every contact, each physics step while the wave touches the obstacle.
  virtual void Collided();
  float GetDecreaseSizeMultiplier() const { return decreaseSizeMultiplier; }
};
