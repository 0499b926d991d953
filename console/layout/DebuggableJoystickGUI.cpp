#include "console/layout/DebuggableJoystickGUI.h"

#include <glm/geometric.hpp>

#include "engine/ui/RectTransform.h"

namespace {
// Pointer offset over the room the knob has on one axis; an axis without room gives 0 (the knob
// as large as the pad must not turn into a division by zero).
float AxisAmount(float offset, float room) { return room > 0 ? offset / room : 0.0f; }
}  // namespace

void DebuggableJoystickGUI::Follow(engine::Vector2 pointer) {
  engine::RectTransform* pad = Background.Get();
  if (!pad) return;
  // Positions are screen pixels, so the sizes are taken in screen pixels too (the canvas scales
  // the authored sizes to the window).
  const engine::Vector2 centre(pad->GetPosition());
  const engine::Vector2 padSize = pad->GetWorldBounds().size;
  const engine::Vector2 knobSize = Knob ? Knob->GetWorldBounds().size : engine::Vector2(0);
  const engine::Vector2 room = (padSize - knobSize) * 0.5f;
  engine::Vector2 v(AxisAmount(pointer.x - centre.x, room.x), AxisAmount(pointer.y - centre.y, room.y));
  const float length = glm::length(v);
  if (length > 1) v /= length;
  PointPosition.value = v;
  if (engine::RectTransform* knob = Knob.Get()) {
    knob->SetPosition({centre.x + offset * v.x * room.x, centre.y + v.y * room.y * offset, 0});
  }
  UpdateValue(PointPosition);
}

void DebuggableJoystickGUI::Release() {
  PointPosition.value = {0, 0};
  if (engine::RectTransform* knob = Knob.Get()) {
    if (engine::RectTransform* pad = Background.Get()) knob->SetPosition(pad->GetPosition());
  }
  UpdateValue(PointPosition);
}

void DebuggableJoystickGUI::OnPointerDown(engine::PointerEventData& data) {
  if (!Live()) return;
  held_ = true;
  Follow(data.position);
}

void DebuggableJoystickGUI::OnDrag(engine::PointerEventData& data) {
  if (Live() && held_) Follow(data.position);
}

void DebuggableJoystickGUI::OnInitializePotentialDrag(engine::PointerEventData& data) { data.useDragThreshold = false; }

void DebuggableJoystickGUI::OnPointerUp(engine::PointerEventData&) {
  if (!Live() || !held_) return;
  held_ = false;
  Release();
}

void DebuggableJoystickGUI::OnEndDrag(engine::PointerEventData&) {
  if (!Live()) return;
  held_ = false;
  Release();
}

// Hidden while held (a collapsed group, the console closed): the member must not keep steering.
void DebuggableJoystickGUI::OnDisable() {
  if (!held_) return;
  held_ = false;
  PointPosition.value = {0, 0};
  DebugConsole::Set<JoystickData>(groupName, propertyName, PointPosition, SelectedObject());
}
