#pragma once

#include "console/core/ToviConsoleModule.h"
#include "engine/core/Ref.h"

namespace engine {
class Component;
class GameObject;
class RectTransform;
}  // namespace engine
class ILogWindow;

// The module of the log viewer. Pinned, the viewer moves to the in-game root as its last child,
// shows its close and resize buttons and its pop-up counter, hides its window and keeps its list in
// the top fifth; inside the console it fills the module area with its window shown. The log
// viewer's content sets the references; until it does the module moves nothing.
class LogsModule : public ToviConsoleModule {
 public:
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::GameObject> resizeButton;
  engine::Ref<engine::RectTransform> logManagerRect;  // the log viewer's rectangle
  engine::Ref<engine::Component> logManager;          // the log viewer, an ILogWindow
  engine::Ref<engine::RectTransform> inGameRoot;
  engine::Ref<engine::RectTransform> inConsoleRoot;

  void SetDisplayMode(DisplayMode displayMode) override;
  bool CanBeLocked() const override { return true; }

 private:
  ILogWindow* Window() const;
};
