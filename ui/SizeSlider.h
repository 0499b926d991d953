#pragma once

#include "data/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

// A size indicator that hides itself when the level starts; it starts full on land and empty on
// water. It can also follow an object above its head, grow with a size value, face the main
// camera and colour its fill by level (Init, UpdateValue); scenes decide whether to use that.
class SizeSlider : public Singleton<SizeSlider> {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Image> fillImage;
  float currentValue = 0;  // size value used for placement
  engine::Ref<engine::Transform> ownerTransform;

  static constexpr float kLowShare = 0.25f;   // red at or below
  static constexpr float kHalfShare = 0.66f;  // yellow at or below

  void Start() override;
  void LateUpdate() override;

  void Hide();
  void Appear();
  void Init(engine::Transform* owner, float startingSize);
  void UpdateValue(float newValue, float realValue);
};
