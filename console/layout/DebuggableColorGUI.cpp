/*
 * Shows a colour item in a picker and passes the picker's changes to UpdateValue. With no picker,
 * the displayed colour is the type's default and showing one does nothing.
 */
#include "console/layout/DebuggableColorGUI.h"

#include "console/colorpicker/ColorPicker.h"

engine::Color DebuggableColorGUI::GetDisplayedValue() const {
  const ColorPicker* p = colorPicker.Get();
  return p ? p->GetColor() : DebugDefault<engine::Color>();
}

void DebuggableColorGUI::SetDisplayedValue(const engine::Color& value) {
  if (ColorPicker* p = colorPicker.Get()) p->SetColor(value);
}

void DebuggableColorGUI::Awake() {
  if (ColorPicker* p = colorPicker.Get()) p->onValueChanged.AddListener(this, &DebuggableColorGUI::OnColorChange);
  DebuggableFieldBaseGUI::Awake();
}

void DebuggableColorGUI::OnColorChange(engine::Color color) {
  if (Live()) UpdateValue(color);
}
