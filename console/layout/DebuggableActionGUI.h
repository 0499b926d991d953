#pragma once

#include "console/layout/DebuggableItemBaseGUI.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

// The widget of an action: a button that triggers the item on its target. An action whose mark
// asks for confirmation shows its question on the button at the first tap and runs only at a
// second tap within kConfirmSeconds; after that the button reads its name again.
class DebuggableActionGUI : public DebuggableItemBaseGUI {
 public:
  static constexpr double kConfirmSeconds = 4;

  engine::Ref<engine::Button> button;

  std::type_index DataType() const override;
  void Awake() override;
  void Update() override;
  void RefreshUI() override;

  void OnClick();
  bool IsAskingConfirmation() const { return askedAt_ >= 0; }

 private:
  double askedAt_ = -1;  // unscaled time of the first tap while a confirmation is asked
};
