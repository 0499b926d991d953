#include "console/layout/ButtonLongPress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

void ButtonLongPress::Awake() { button_ = GetComponent<engine::Button>(); }

void ButtonLongPress::OnPointerDown(engine::PointerEventData&) {
  engine::Button* b = button_.Get();
  if (b && !b->IsInteractable()) return;
  clicking = true;
  lastTimePressed = engine::Time::UnscaledTimeSinceStart();
}

void ButtonLongPress::OnPointerUp(engine::PointerEventData&) { clicking = false; }

// A button hidden while held never sees its release; shown again it must not jump by all the time
// it was away.
void ButtonLongPress::OnDisable() { clicking = false; }

void ButtonLongPress::Update() {
  if (!clicking) return;
  const double held = engine::Time::UnscaledTimeSinceStart() - lastTimePressed;
  if (held > longPressTime) onLongPress.Invoke(sensitivity * static_cast<float>(held - longPressTime));
}
