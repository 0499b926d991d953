#include "console/layout/DebuggableActionGUI.h"

#include "console/core/DebugConsole.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

std::type_index DebuggableActionGUI::DataType() const { return typeid(DebugAction); }

void DebuggableActionGUI::Awake() {
  if (engine::Button* b = button.Get()) b->onClick.AddListener(this, &DebuggableActionGUI::OnClick);
}

void DebuggableActionGUI::RefreshUI() {
  askedAt_ = -1;
  DebuggableItemBaseGUI::RefreshUI();
}

void DebuggableActionGUI::Update() {
  // Unscaled: the question must expire while the game's time is stopped too.
  if (IsAskingConfirmation() && engine::Time::UnscaledTimeSinceStart() - askedAt_ > kConfirmSeconds) RefreshUI();
}

void DebuggableActionGUI::OnClick() {
  if (!Live()) return;
  const PropertyMeta* meta = DebugConsole::Find(groupName, propertyName);
  if (meta && !meta->confirmation.empty() && !IsAskingConfirmation()) {
    askedAt_ = engine::Time::UnscaledTimeSinceStart();
    if (engine::Text* t = label.Get()) t->SetText(meta->confirmation);
    return;
  }
  RefreshUI();
  DebugConsole::Invoke(groupName, propertyName, SelectedObject());
}
