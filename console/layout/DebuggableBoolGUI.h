/*
 * Binds the generic value widget to bool: the base polls the item and calls the display methods,
 * while OnToggleChange carries input back.
 */
#pragma once

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

// A bool item as an on/off toggle.
class DebuggableBoolGUI : public DebuggableFieldBaseGUI<bool> {
 public:
  engine::Ref<engine::Toggle> toggle;

  bool GetDisplayedValue() const override;
  void SetDisplayedValue(const bool& value) override;
  void Awake() override;

  void OnToggleChange(bool isOn);
};
