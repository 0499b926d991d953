#include "console/layout/WheelScroll.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void WheelScroll::Update() {
  const engine::Vector2 wheel = engine::Input::MouseScrollDelta();
  if (wheel == engine::Vector2(0, 0)) return;
  auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
  engine::ScrollRect* scroll = GetComponent<engine::ScrollRect>();
  if (!rect || !scroll || !rect->ContainsWorldPoint(engine::Input::PointerPosition())) return;
  // A step away from the user brings the top of the list into view: the content moves down.
  scroll->ScrollBy({wheel.x * unitsPerStep, -wheel.y * unitsPerStep});
}
