#pragma once

#include "console/core/ToviConsoleModule.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// The module of the performance overlay. The overlay's manager is a rectangle of its own (not below
// the module) so that, pinned, it stays on screen as the first child of its in-game root while the
// console is closed. The overlay's content sets `managerRect`; until it does the module moves nothing.
class PerformanceModule : public ToviConsoleModule {
 public:
  engine::Ref<engine::RectTransform> managerRect;  // the performance manager's rectangle
  engine::Ref<engine::RectTransform> inGameRoot;
  engine::Ref<engine::RectTransform> inConsoleRoot;

  void SetIsVisible(bool value) override;
  void SetDisplayMode(DisplayMode displayMode) override;
  bool CanBeLocked() const override { return true; }
};
