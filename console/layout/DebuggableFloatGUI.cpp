/*
 * Edits a float item through a text field. Typing, drags and steps all end in OnTextFieldChange:
 * the last two only change the text, and the field's notification then does the write.
 */
#include "console/layout/DebuggableFloatGUI.h"

#include <string_view>

#include "console/layout/DebugNumberText.h"
#include "console/layout/DebuggableWidgetButtons.h"
#include "engine/ui/InputField.h"

// Text that does not parse reads as 0. Comparing parsed values also spares half-typed input: "1."
// equals a member of 1, so it is not rewritten as "1".
float DebuggableFloatGUI::GetDisplayedValue() const {
  float value = 0;
  if (const engine::InputField* f = inputField.Get()) debug_number::ParseFloat(f->GetText(), value);
  return value;
}

void DebuggableFloatGUI::SetDisplayedValue(const float& value) {
  engine::InputField* f = inputField.Get();
  if (!f) return;
  char buffer[debug_number::kBufferSize];
  f->SetText(std::string_view(buffer, debug_number::FormatFloat(value, buffer)));
}

void DebuggableFloatGUI::Awake() {
  if (engine::InputField* f = inputField.Get())
    f->onValueChanged.AddListener(this, &DebuggableFloatGUI::OnTextFieldChange);
  DebuggableFieldBaseGUI::Awake();
}

void DebuggableFloatGUI::OnEnable() {
  DebuggableFieldBaseGUI::OnEnable();
  if (engine::InputField* f = inputField.Get()) f->contentType = engine::InputField::ContentType::DecimalNumber;
}

void DebuggableFloatGUI::RefreshUI() {
  DebuggableFieldBaseGUI::RefreshUI();
  ShowChildButtons(*this, !isReadOnly);
}

void DebuggableFloatGUI::OnTextFieldChange(const std::string& text) {
  if (!Live()) return;
  float parsed = 0;
  // Unfinished text such as "-" writes nothing, and the member keeps its value.
  if (debug_number::ParseFloat(text, parsed)) UpdateValue(parsed);
}

void DebuggableFloatGUI::OnDragged(float delta) {
  // Starts from the shown, rounded number: a member of 1.23456789 shown as "1.234568" becomes
  // 2.234568 after a delta of 1.
  if (Live()) SetDisplayedValue(GetDisplayedValue() + delta);
}

void DebuggableFloatGUI::Increment(float delta) {
  if (Live()) SetDisplayedValue(GetDisplayedValue() + delta);
}
