/*
 * Turns a button's clicks into DebugConsole::Invoke for the widget's item, aimed at the selected
 * object, which is null for a static item.
 */
#include "console/layout/DebuggableActionGUI.h"

#include "console/core/DebugConsole.h"
#include "engine/ui/Button.h"

std::type_index DebuggableActionGUI::DataType() const { return typeid(DebugAction); }

void DebuggableActionGUI::Awake() {
  if (engine::Button* b = button.Get()) b->onClick.AddListener(this, &DebuggableActionGUI::OnClick);
}

void DebuggableActionGUI::OnClick() {
  if (!Live()) return;
  DebugConsole::Invoke(groupName, propertyName, SelectedObject());
}
