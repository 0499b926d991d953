#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

class ColorPicker;

// On a control of a colour picker (a slider): letting go of it counts the colour as used, so it
// joins the picker's presets.
class ColorPickerCommit : public engine::Component, public engine::IPointerUpHandler {
 public:
  engine::Ref<ColorPicker> picker;

  void OnPointerUp(engine::PointerEventData& data) override;
  bool WantsFrameHooks() const override { return false; }
};
