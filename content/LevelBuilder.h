#pragma once

#include "content/World.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelManager;

namespace content {

// Builds the zones of the level about to be played. At its first frame, one frame before
// LevelManager copies its template, it fills the template CurrentLevel chooses (and sets the sky
// of the level's first zone); the other templates stay empty.
class LevelBuilder : public engine::Component {
 public:
  World::Levels levels;

  void Start() override;
};

}  // namespace content
