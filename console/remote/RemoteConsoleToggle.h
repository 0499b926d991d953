#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

// The remote console's switch on the console's System Info tab: turns the server on and off and
// shows the address to open (token included) while it serves.
class RemoteConsoleToggle : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> address;

  void OnToggleChanged(bool isOn);
  void Awake() override;
  void OnEnable() override { Refresh(); }
  // The server may start or stop elsewhere (the command line, a failure): follow it.
  void Update() override;

 private:
  void Refresh();
  bool shownRunning_ = false;
  bool shownStarting_ = false;
};
