#include "ui/LevelNumberLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

void LevelNumberLabel::Start() {
  if (!text) text = GetComponent<engine::Text>();
  if (engine::Text* label = text.Get()) label->SetText("LEVEL " + GameManager::LevelNumberText());
}
