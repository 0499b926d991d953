#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on. With allowSwitchOff false the one that is on cannot be
// switched off, neither by a click nor by code, while it is the only one on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  Toggle* ActiveToggle() const;
  void SetAllTogglesOff();
  const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

  void Start() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // Turns every other toggle off (each notifies) before `toggle` turns on.
  void NotifyToggleOn(Toggle& toggle);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
