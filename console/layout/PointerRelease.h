#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/EventInterfaces.h"

// Tells when a control is let go: raises onReleased at the pointer's release and at the end of a
// drag over the object it sits on (beside a slider, whose own events say nothing about it).
class PointerRelease : public engine::Component, public engine::IPointerUpHandler, public engine::IEndDragHandler {
 public:
  engine::SceneEvent<> onReleased;

  void OnPointerUp(engine::PointerEventData&) override { onReleased.Invoke(); }
  void OnEndDrag(engine::PointerEventData&) override { onReleased.Invoke(); }
  bool WantsFrameHooks() const override { return false; }
};
