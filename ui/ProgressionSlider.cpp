/*
 * Feeds the controller's z to a slider each update and sets a new range whenever the current end
 * is reached.
 */
#include "ui/ProgressionSlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/Level.h"
#include "game/PlayerController.h"

void ProgressionSlider::Start() { StartCoroutine(SetUpOneFrameLater()); }

engine::Coroutine ProgressionSlider::SetUpOneFrameLater() {
  co_await engine::NextFrame();
  slider->SetMinValue(0);
  slider->SetMaxValue(1);
  // Update does nothing until this is set; the first range follows before the coroutine ends.
  playerController = PlayerController::Instance;
  PrepareNextSlider();
}

void ProgressionSlider::Update() {
  if (playerController) UpdateValue();
}

void ProgressionSlider::UpdateValue() {
  targetValue = playerController->transform().GetPosition().z;
  slider->SetValue(targetValue);
  // Equality counts as reached: z 60 with an end of 60 moves on.
  if (endPosition <= targetValue) PrepareNextSlider();
}

void ProgressionSlider::PrepareNextSlider() {
  startPosition = playerController->transform().GetPosition().z;
  endPosition = Singleton<Level>::Instance()->GetNextBuildingTransformZ();
  slider->SetMinValue(startPosition);
  slider->SetMaxValue(endPosition);
}
