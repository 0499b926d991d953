#pragma once

#include <string>

#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class InputField;
}

// An int item as an integer field with a drag strip and step buttons. Drags and steps move by the
// delta truncated toward zero and stop at the ends of the int range instead of wrapping.
class DebuggableIntGUI : public DebuggableFieldBaseGUI<int> {
 public:
  engine::Ref<engine::InputField> inputField;

  int GetDisplayedValue() const override;
  void SetDisplayedValue(const int& value) override;
  void Awake() override;
  void OnEnable() override;
  void RefreshUI() override;

  void OnTextFieldChange(const std::string& text);
  void OnDragged(float delta);
  void Increment(float delta);
};
