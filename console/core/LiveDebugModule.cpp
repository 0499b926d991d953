/*
 * Reparents the live panel's own rectangle to suit the display mode; an unhandled mode hands
 * MoveUnder a null parent, as an unset root does.
 */
#include "console/core/LiveDebugModule.h"

#include "engine/ui/RectTransform.h"

void LiveDebugModule::Awake() { instance_ = engine::Ref<LiveDebugModule>(this); }

void LiveDebugModule::SetDisplayMode(DisplayMode displayMode) {
  engine::RectTransform* own = rectTransform();
  if (!own) return;
  engine::RectTransform* parent = nullptr;
  if (displayMode == DisplayMode::InGame) parent = inGameRoot.Get();
  if (displayMode == DisplayMode::InConsole) parent = inConsoleRoot.Get();
  MoveUnder(*own, parent);
}
