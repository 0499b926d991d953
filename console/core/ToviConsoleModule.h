#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// Where a module is laid out: pinned on screen over the game, or inside the open console.
enum class DisplayMode { InGame = 0, InConsole = 1 };

// One page of the console (a tab). The console shows, hides and moves its modules as it opens and
// closes and as tabs change; a pinned module (KeepInGame) stays on screen after the console closes.
//
// The module's own rectangle is its root: its content (the property panel, the device list, the
// log viewer) hangs below it.
class ToviConsoleModule : public engine::Component {
 public:
  std::string moduleName;  // tab and header caption
  bool KeepInGame = false;

  virtual bool IsVisible() const { return isVisible_; }
  virtual void SetIsVisible(bool value);
  virtual void SetDisplayMode(DisplayMode displayMode) = 0;
  virtual bool CanBeLocked() const = 0;

  engine::RectTransform* rectTransform() const;
  bool WantsFrameHooks() const override { return false; }

 protected:
  // Stores the state and shows or hides the module's own object.
  void ShowOwnObject(bool value);
  // Moves `moved` under `parent` keeping its world placement, then zeroes both corner offsets so it
  // fills its new parent. A null parent leaves it where it is.
  static void MoveUnder(engine::RectTransform& moved, engine::RectTransform* parent);

  bool isVisible_ = false;
};
