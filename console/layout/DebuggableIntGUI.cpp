/*
 * Edits an int item through a text field. Drags and steps add whole units to the shown number and
 * set the new text, and the field's notification carries it through OnTextFieldChange to the item.
 */
#include "console/layout/DebuggableIntGUI.h"

#include <cmath>
#include <string_view>

#include "console/layout/DebugNumberText.h"
#include "console/layout/DebuggableWidgetButtons.h"
#include "engine/ui/InputField.h"

namespace {
// The whole part of a delta, within what a long long holds (a huge or NaN delta must not be UB).
long long WholeSteps(float delta) {
  if (std::isnan(delta)) return 0;
  // Cuts toward zero: 2.7 gives 2, -2.7 gives -2, and 0.4 gives 0, so a small drag moves nothing
  // and its fraction is not carried over.
  const double whole = std::trunc(static_cast<double>(delta));
  // The limit sits below the long long maximum of about 9.22e18, which leaves room for
  // SaturatingAdd to add any int without overflowing.
  if (whole > 9.0e18) return 9'000'000'000'000'000'000LL;
  if (whole < -9.0e18) return -9'000'000'000'000'000'000LL;
  return static_cast<long long>(whole);
}
}  // namespace

int DebuggableIntGUI::GetDisplayedValue() const {
  // Stays 0 when the field is missing or its text is no int, so a step of 1 from an empty field
  // gives 1.
  int value = 0;
  if (const engine::InputField* f = inputField.Get()) debug_number::ParseInt(f->GetText(), value);
  return value;
}

void DebuggableIntGUI::SetDisplayedValue(const int& value) {
  engine::InputField* f = inputField.Get();
  if (!f) return;
  char buffer[debug_number::kBufferSize];
  f->SetText(std::string_view(buffer, debug_number::FormatInt(value, buffer)));
}

void DebuggableIntGUI::Awake() {
  if (engine::InputField* f = inputField.Get())
    f->onValueChanged.AddListener(this, &DebuggableIntGUI::OnTextFieldChange);
  DebuggableFieldBaseGUI::Awake();
}

void DebuggableIntGUI::OnEnable() {
  DebuggableFieldBaseGUI::OnEnable();
  if (engine::InputField* f = inputField.Get()) f->contentType = engine::InputField::ContentType::IntegerNumber;
}

void DebuggableIntGUI::RefreshUI() {
  DebuggableFieldBaseGUI::RefreshUI();
  ShowChildButtons(*this, !isReadOnly);
}

void DebuggableIntGUI::OnTextFieldChange(const std::string& text) {
  if (!Live()) return;
  int parsed = 0;
  // Text outside the int range, such as "99999999999", does not parse and so writes nothing.
  if (debug_number::ParseInt(text, parsed)) UpdateValue(parsed);
}

void DebuggableIntGUI::OnDragged(float delta) {
  if (Live()) SetDisplayedValue(debug_number::SaturatingAdd(GetDisplayedValue(), WholeSteps(delta)));
}

void DebuggableIntGUI::Increment(float delta) {
  if (Live()) SetDisplayedValue(debug_number::SaturatingAdd(GetDisplayedValue(), WholeSteps(delta)));
}
