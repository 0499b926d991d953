#pragma once

#include "console/core/DebugValue.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class RectTransform;
}

// A JoystickData item as a spring-loaded pad: while held it writes the knob's direction from the
// pad's centre, at most length 1; released, it writes (0, 0) and the knob springs back. Showing a
// value only stores it: the knob follows the finger, not the member.
class DebuggableJoystickGUI : public DebuggableFieldBaseGUI<JoystickData>,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IInitializePotentialDragHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
 public:
  engine::Ref<engine::RectTransform> Background;
  engine::Ref<engine::RectTransform> Knob;
  JoystickData PointPosition;
  float offset = 1;

  JoystickData GetDisplayedValue() const override { return PointPosition; }
  void SetDisplayedValue(const JoystickData& value) override { PointPosition = value; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnDisable() override;

 private:
  void Follow(engine::Vector2 pointer);
  void Release();
  bool held_ = false;
};
