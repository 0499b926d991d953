#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/LevelManager.h"
#include "meta/UIIncrementalPanel.h"

namespace content {

// The controls and objects of the game scene loaded last, for the drivers outside the scene (the
// autoplay driver). Weak: all of them are null again while a new load builds its own.
struct SceneRefs {
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<UIIncrementalPanel> upgradePanel;
  engine::Ref<LevelManager> levelManager;

  static SceneRefs& Current();
};

}  // namespace content
