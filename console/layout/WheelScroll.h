#pragma once

#include "engine/core/Component.h"

// Scrolls the ScrollRect on its object with the mouse wheel (or a two-finger swipe) while the
// pointer is over its rectangle: one wheel step moves the content by unitsPerStep canvas units.
class WheelScroll : public engine::Component {
 public:
  float unitsPerStep = 120;

  void Update() override;
};
