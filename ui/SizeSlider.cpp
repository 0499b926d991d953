/*
 * Shows a size share on a slider and, once it has an owner, places itself above it in the late
 * update.
 */
#include "ui/SizeSlider.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/LevelManager.h"

void SizeSlider::Start() {
  slider->SetMaxValue(1);
  slider->SetValue(Singleton<LevelManager>::Instance()->isGrowingOnWater ? 0.0f : 1.0f);
  Hide();
}

void SizeSlider::Hide() { slider->gameObject().SetActive(false); }

void SizeSlider::Appear() { slider->gameObject().SetActive(true); }

void SizeSlider::Init(engine::Transform* owner, float startingSize) {
  ownerTransform = owner;
  currentValue = startingSize;
}

// The share drives the bar and its colour; the real size is only stored, for LateUpdate to turn
// into height and scale.
void SizeSlider::UpdateValue(float newValue, float realValue) {
  currentValue = realValue;
  slider->SetValue(newValue);
  if (engine::Image* fill = fillImage.Get()) {
    fill->color = newValue <= kLowShare    ? engine::Color::Red()
                  : newValue <= kHalfShare ? engine::Color::Yellow()
                                           : engine::Color::White();
  }
}

void SizeSlider::LateUpdate() {
  const engine::Transform* owner = ownerTransform.Get();
  if (!owner) return;
  engine::Transform& self = transform();
  // A size of 40 gives a height of 3.5 + 2.6 = 6.1 and a scale of 1.4.
  self.SetPosition(owner->GetPosition() + engine::kUp * (3.5f + 6.5f * currentValue / 100));
  self.SetLocalScale(engine::Vector3(1 + currentValue / 100));
  if (const engine::Camera* camera = engine::Camera::Main()) self.LookAt(camera->transform().GetPosition());
}
