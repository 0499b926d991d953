#pragma once

#include <string>

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

// A float item as a decimal field with a drag strip and step buttons. Every edit that parses as
// a whole writes; drags and steps change the shown number, which writes through the same edit
// notification.
class DebuggableFloatGUI : public DebuggableFieldBaseGUI<float> {
 public:
  engine::Ref<engine::InputField> inputField;

  float GetDisplayedValue() const override;
  void SetDisplayedValue(const float& value) override;
  void Awake() override;
  void OnEnable() override;
  void RefreshUI() override;

  void OnTextFieldChange(const std::string& text);
  void OnDragged(float delta);
  void Increment(float delta);
};
