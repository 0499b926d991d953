/*
 * Shows a bool item on a toggle and passes the toggle's changes to UpdateValue. With no toggle the
 * value reads as false and showing one does nothing.
 */
#include "console/layout/DebuggableBoolGUI.h"

#include "engine/ui/Toggle.h"

bool DebuggableBoolGUI::GetDisplayedValue() const {
  const engine::Toggle* t = toggle.Get();
  return t && t->IsOn();
}

void DebuggableBoolGUI::SetDisplayedValue(const bool& value) {
  if (engine::Toggle* t = toggle.Get()) t->SetIsOn(value);
}

void DebuggableBoolGUI::Awake() {
  if (engine::Toggle* t = toggle.Get()) t->onValueChanged.AddListener(this, &DebuggableBoolGUI::OnToggleChange);
  DebuggableFieldBaseGUI::Awake();
}

void DebuggableBoolGUI::OnToggleChange(bool isOn) {
  if (Live()) UpdateValue(isOn);
}
