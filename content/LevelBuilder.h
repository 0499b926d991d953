#pragma once

#include "content/World.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class LevelManager;

namespace content {

// Builds the zones of the level about to be played. At its first frame, one frame before
// LevelManager copies its template, it fills the template CurrentLevel chooses (and sets the sky
// of the level's first zone and the waiting screen's line for a special level); the other
// templates stay empty.
class LevelBuilder : public engine::Component {
 public:
  World::Levels levels;
  engine::Ref<engine::Text> specialText;

  void Start() override;
};

}  // namespace content
