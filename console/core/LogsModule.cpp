#include "console/core/LogsModule.h"

#include "console/core/ILogWindow.h"
#include "console/core/ToviConsole.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// Null when logManager is unset or its component does not implement ILogWindow, so callers must
// check.
ILogWindow* LogsModule::Window() const { return dynamic_cast<ILogWindow*>(logManager.Get()); }

void LogsModule::SetDisplayMode(DisplayMode displayMode) {
  engine::RectTransform* manager = logManagerRect.Get();
  if (!manager) return;
  ILogWindow* window = Window();
  const auto setListBottom = [manager](float bottom) {
    if (manager->ChildCount() == 0) return;
    if (auto* list = dynamic_cast<engine::RectTransform*>(manager->GetChild(0))) {
      list->SetAnchorMin({list->GetAnchorMin().x, bottom});
    }
  };
  if (displayMode == DisplayMode::InGame) {
    if (engine::GameObject* close = closeButton.Get()) close->SetActive(true);
    if (engine::GameObject* resize = resizeButton.Get()) resize->SetActive(true);
    if (engine::RectTransform* root = inGameRoot.Get()) {
      manager->SetParent(root, true);
      manager->SetAsLastSibling();
    }
    if (window) {
      // Players never see the pop-up: only once the console was opened on this install.
      window->SetPopupEnabled(ToviConsole::WasEverOpened());
      window->HideLogWindow();
    }
    setListBottom(0.8f);
  } else if (displayMode == DisplayMode::InConsole) {
    if (engine::GameObject* close = closeButton.Get()) close->SetActive(false);
    if (engine::GameObject* resize = resizeButton.Get()) resize->SetActive(false);
    if (engine::RectTransform* root = inConsoleRoot.Get()) manager->SetParent(root, true);
    if (window) {
      window->SetPopupEnabled(false);
      window->ShowLogWindow();
    }
    setListBottom(0.0f);
  }
  MoveUnder(*manager, nullptr);
}
