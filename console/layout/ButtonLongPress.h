#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Button;
}

// Auto-repeat on a step button: once held longer than `longPressTime`, it raises onLongPress every
// frame with sensitivity x the time held past that point (unscaled seconds), so the steps grow the
// longer it is held. The button's own click makes the single step.
class ButtonLongPress : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  float longPressTime = 0.5f;
  float sensitivity = 0.1f;
  engine::SceneEvent<float> onLongPress;

  bool IsClicking() const { return clicking; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

 private:
  engine::Ref<engine::Button> button_;
  bool clicking = false;
  double lastTimePressed = 0;
};
