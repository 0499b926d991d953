#pragma once

#include "engine/core/Component.h"

// A marker the scene places; it has no data and does nothing.
class TestEndTrigger : public engine::Component {
 public:
  void Start() override {}
};
