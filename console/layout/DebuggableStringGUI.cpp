/*
 * Connects one text input field to a string item: edits in the field go to the item through
 * UpdateValue, and values to show are put into the field.
 */
#include "console/layout/DebuggableStringGUI.h"

#include "engine/ui/InputField.h"

std::string DebuggableStringGUI::GetDisplayedValue() const {
  const engine::InputField* f = text.Get();
  return f ? f->GetText() : std::string();
}

void DebuggableStringGUI::SetDisplayedValue(const std::string& value) {
  if (engine::InputField* f = text.Get()) f->SetText(value);
}

void DebuggableStringGUI::Awake() {
  if (engine::InputField* f = text.Get()) f->onValueChanged.AddListener(this, &DebuggableStringGUI::OnTextFieldChange);
  DebuggableFieldBaseGUI::Awake();
}

void DebuggableStringGUI::OnTextFieldChange(const std::string& value) {
  if (Live()) UpdateValue(value);
}
