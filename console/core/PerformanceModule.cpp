/*
 * Shows, hides and reparents the performance overlay, whose rectangle is separate from the
 * module's own object.
 */
#include "console/core/PerformanceModule.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void PerformanceModule::SetIsVisible(bool value) {
  ShowOwnObject(value);
  // The manager does not hang below this module, so switching the module's own object would not
  // hide it.
  if (engine::RectTransform* manager = managerRect.Get()) manager->gameObject().SetActive(value);
}

void PerformanceModule::SetDisplayMode(DisplayMode displayMode) {
  engine::RectTransform* manager = managerRect.Get();
  if (!manager) return;
  if (displayMode == DisplayMode::InGame) {
    if (engine::RectTransform* root = inGameRoot.Get()) {
      manager->SetParent(root, true);
      manager->SetAsFirstSibling();
    }
  } else if (displayMode == DisplayMode::InConsole) {
    if (engine::RectTransform* root = inConsoleRoot.Get()) manager->SetParent(root, true);
  }
  MoveUnder(*manager, nullptr);
}
