/*
 * Binds the generic value widget to engine::Color: the display pair serves the base's polling, and
 * OnColorChange sends picked colours the other way to the item.
 */
#pragma once

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class ColorPicker;

// A colour item as an inline colour picker.
class DebuggableColorGUI : public DebuggableFieldBaseGUI<engine::Color> {
 public:
  engine::Ref<ColorPicker> colorPicker;

  engine::Color GetDisplayedValue() const override;
  void SetDisplayedValue(const engine::Color& value) override;
  void Awake() override;

  void OnColorChange(engine::Color color);
};
