#pragma once

#include <vector>

#include "data/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/Level.h"

// Builds the level one frame after the scene starts: the test level when one is set, otherwise the
// template of the persisted level number (modulo the number of templates). Also carries two
// per-scene flags that the HUD and the wave read.
class LevelManager : public Singleton<LevelManager> {
 public:
  std::vector<engine::Ref<engine::GameObject>> levels;  // level templates, by level number
  // CreativeParameters
  bool displayInGameUI = true;                // the HUD's in-game coin section and coin pops
  bool isGrowingOnWater = false;              // the wave's water mode
  engine::Ref<engine::GameObject> testLevel;  // used instead of `levels` when set
  engine::Ref<Level> level;                   // the level in play

  void Start() override;

  // Builds levels[currentLevel mod count]; nothing without templates.
  void SetLevel(int currentLevel);
  // Builds the test level: the object itself when it is active in the scene, else a copy.
  void SetSpecificLevel();
  // Level-start handler.
  void InitLevel();

  bool IsDisplayingInGameUI() const { return displayInGameUI; }
  bool IsGrowingOnWater() const { return isGrowingOnWater; }

 private:
  engine::Coroutine SetUpOneFrameLater();
  void Use(engine::GameObject& levelObject);
};
