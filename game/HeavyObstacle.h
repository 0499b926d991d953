#pragma once

#include "game/Obstacle.h"

// An obstacle the player feels: the first contact of each run-in gives a failure pulse where
// vibrations are on (a wall too strong to break, a ferry across the lane). Contacts of one run-in
// come every physics step; a new run-in is one after `pulseGap` seconds without contact.
class HeavyObstacle : public Obstacle {
 public:
  float pulseGap = 0.5f;

  void Collided() override;

 private:
  double lastContact_ = -1e9;
};
