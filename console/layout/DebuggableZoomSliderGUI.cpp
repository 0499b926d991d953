/*
 * Writes the slider's position to the item as it moves, and returns both to 0 on Reset or on
 * disable. moved_ is set while the last slide left a non-zero value, so disabling an untouched
 * widget writes nothing.
 */
#include "console/layout/DebuggableZoomSliderGUI.h"

#include "engine/ui/Slider.h"

ZoomSliderData DebuggableZoomSliderGUI::GetDisplayedValue() const {
  const engine::Slider* s = slider.Get();
  return {s ? s->GetValue() : 0.0f};
}

void DebuggableZoomSliderGUI::SetDisplayedValue(const ZoomSliderData& value) {
  if (engine::Slider* s = slider.Get()) s->SetValue(value.value);
}

void DebuggableZoomSliderGUI::Awake() {
  if (engine::Slider* s = slider.Get()) s->onValueChanged.AddListener(this, &DebuggableZoomSliderGUI::OnSliderChange);
  DebuggableFieldBaseGUI::Awake();
}

void DebuggableZoomSliderGUI::OnSliderChange(float value) {
  if (!Live() || IsShowing()) return;
  moved_ = value != 0;
  UpdateValue({value});
}

void DebuggableZoomSliderGUI::Reset() {
  if (!Live()) return;
  if (engine::Slider* s = slider.Get()) s->SetValue(0);
  moved_ = false;
  // Written here as well, so the 0 does not depend on the slider's own notification.
  UpdateValue({0});
}

// Hidden while held, it never sees the release: centre it now so the member does not keep zooming.
void DebuggableZoomSliderGUI::OnDisable() {
  if (!moved_) return;
  moved_ = false;
  if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(0);
  DebugConsole::Set<ZoomSliderData>(groupName, propertyName, {0}, SelectedObject());
}
