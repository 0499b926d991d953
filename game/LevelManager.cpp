/*
 * Picks a level object, copying and activating it unless it is a test level already active, and
 * runs Init on its Level, which zeroes the coin count. Both build paths meet in Use, which keeps
 * the level so InitLevel can reset it again.
 */
#include "game/LevelManager.h"

#include "data/Extensions.h"
#include "engine/core/Runtime.h"

void LevelManager::Start() { StartCoroutine(SetUpOneFrameLater()); }

engine::Coroutine LevelManager::SetUpOneFrameLater() {
  co_await engine::NextFrame();
  if (testLevel) {
    SetSpecificLevel();
  } else {
    SetLevel(Extensions::Get(Datakeys::CurrentLevel));
  }
}

void LevelManager::SetLevel(int currentLevel) {
  // Without this return the modulo below would divide by zero. With 3 templates, number 7 picks
  // index 1 and -1 picks 2.
  if (levels.empty()) return;
  const int count = static_cast<int>(levels.size());
  // Never a negative index, whatever the stored number.
  const int index = ((currentLevel % count) + count) % count;
  engine::GameObject* copy = engine::Instantiate(*levels[static_cast<size_t>(index)]);
  copy->SetActive(true);
  Use(*copy);
}

void LevelManager::SetSpecificLevel() {
  engine::GameObject& source = *testLevel;
  if (source.activeInHierarchy()) {
    Use(source);
    return;
  }
  engine::GameObject* copy = engine::Instantiate(source);
  copy->SetActive(true);
  Use(*copy);
}

void LevelManager::Use(engine::GameObject& levelObject) {
  level = levelObject.GetComponent<Level>();
  level->Init();
}

void LevelManager::InitLevel() {
  if (Level* current = level.Get()) current->Init();
}
