#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

// A label that reads "LEVEL <n>", the level number players see, as it is when the scene starts:
// the title screen's level is the one about to be played, and the end screen, filled from the same
// moment, names the level just played although the level end has moved CurrentLevel on.
class LevelNumberLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> text;  // its own object's text when unset

  void Start() override;
};
