#pragma once

#include <string>

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

// A text item as a text field; every edit writes.
class DebuggableStringGUI : public DebuggableFieldBaseGUI<std::string> {
 public:
  engine::Ref<engine::InputField> text;

  std::string GetDisplayedValue() const override;
  void SetDisplayedValue(const std::string& value) override;
  void Awake() override;

  void OnTextFieldChange(const std::string& value);
};
