#pragma once

#include "console/layout/DebuggableItemBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The widget of an action: a button that triggers the item on its target.
class DebuggableActionGUI : public DebuggableItemBaseGUI {
 public:
  engine::Ref<engine::Button> button;

  std::type_index DataType() const override;
  void Awake() override;
  bool WantsFrameHooks() const override { return false; }

  void OnClick();
};
