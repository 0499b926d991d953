#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class RectTransform;

// The base of operable controls. A control reacts to the pointer only while it is interactable,
// active, and no canvas group above it forbids interaction; it still takes the events, so they do
// not fall through to what lies behind it.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  // Shown in its colour, or disabledColor while not interactable (optional).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const;
  RectTransform* rectTransform() const;

  // Held down by the pointer now.
  bool IsPressed() const { return pressed_; }
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  void LateUpdate() override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
