#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine
class ToviConsoleModule;

// One tab of the console: a toggle in the tabs' group and the module's caption.
class ModuleLink : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> title;

  // Puts the toggle into `group`, calls `callback` on every change of the toggle and once now with
  // its current state, and shows the module's name.
  void Initialise(engine::ToggleGroup& group, std::function<void(bool)> callback, ToviConsoleModule& module);
  bool WantsFrameHooks() const override { return false; }
};
