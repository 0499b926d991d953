#pragma once

#include "engine/core/Component.h"
#include "engine/core/Types.h"

// A world object that travels back and forth along a line: traffic on a cross street, a ferry
// over the wave's lane, a wrecking ball swinging across it. It goes from where it stands to
// `travel` (local units) beyond and back at `speed` units per second, turning round at each end
// when `turnAround` is set (a car faces where it drives); `sway` eases it at the ends like a
// pendulum instead. `phase` (0-1) is where along the round trip it begins, so a row of them does
// not move as one. It moves only while shown: objects of a zone ahead of the wave wait hidden.
class Patrol : public engine::Component {
 public:
  engine::Vector3 travel{12, 0, 0};
  float speed = 4;
  float phase = 0;
  bool turnAround = true;
  bool sway = false;

  void Start() override;
  void Update() override;

  // Where along the line (0 to the travel's length) it is after `seconds` of travel, and whether
  // it is on its way back then.
  float DistanceAt(float seconds, bool* returning) const;

 private:
  engine::Vector3 start_{0, 0, 0};
  engine::Vector3 startEuler_{0, 0, 0};
  float elapsed_ = 0;
  bool returning_ = false;
};
