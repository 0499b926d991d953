#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class IntScriptableData;
class IncrementalParams;
class IncrementalDataEvent;
class PlayerController;
class UIIncrementalPanel;
class UIManager;

namespace content {

// The HUD's top controls (the money counter, the progress bar with its end dot) and the title
// screen's level number reach this far below the top of the screen, in the HUD's canvas units.
inline constexpr float kHudTopControls = 330;

// What the rest of the scene wires to the HUD.
struct Hud {
  engine::GameObject* canvas = nullptr;
  engine::Button* startButton = nullptr;     // "tap to play": runs the level-start handlers
  engine::GameObject* startPanel = nullptr;  // shown while the wave waits
  engine::GameObject* inGamePanel = nullptr;
  engine::GameObject* endPanel = nullptr;    // the end screen
  engine::Button* continueButton = nullptr;  // reloads the game scene
  engine::Text* moneyText = nullptr;
  engine::Text* coinsWonText = nullptr;
  engine::Text* distanceText = nullptr;
  engine::Text* comboText = nullptr;
  engine::Transform* comboHolder = nullptr;
  UIIncrementalPanel* upgradePanel = nullptr;
  UIManager* manager = nullptr;
  engine::Transform* coinSection = nullptr;  // where coin pops show
  engine::Text* specialText = nullptr;       // the waiting screen's line on a special level
};

struct HudInputs {
  PlayerController* wave = nullptr;
  IntScriptableData* money = nullptr;
  IncrementalParams* upgrades = nullptr;
  IncrementalDataEvent* onBought = nullptr;
};

// The HUD canvas (authored at 1080x1920): the steering area, money top right, progress bar across
// the top, vibration toggle, combo, the start control, the upgrade panel and the end screen.
Hud BuildHud(const HudInputs& inputs);

}  // namespace content
