#pragma once

#include "console/core/ToviConsoleModule.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

// The module of the live property panel. The panel hangs below the module's own rectangle, which
// moves between the pinned in-game place and the console's module area.
class LiveDebugModule : public ToviConsoleModule {
 public:
  engine::Ref<engine::RectTransform> inGameRoot;
  engine::Ref<engine::RectTransform> inConsoleRoot;

  // The module created last (the object picker reaches the panel through it).
  static LiveDebugModule* Instance() { return instance_.Get(); }

  void SetDisplayMode(DisplayMode displayMode) override;
  bool CanBeLocked() const override { return true; }
  void Awake() override;

 private:
  static inline engine::Ref<LiveDebugModule> instance_;
};
