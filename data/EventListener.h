#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

// Binds scene-wired handlers to an event key: while enabled, raising the key runs OnInvoked.
class EventListener : public engine::Component {
 public:
  // The authored event key.
  struct EventAccessor {
    std::string eventKey;
  };

  EventAccessor eventName;
  engine::SceneEvent<> OnInvoked;

  // Raises eventKey on EventProvider<> (which also runs this listener's handlers when enabled).
  void Invoke();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RunHandlers();
  // The key registered at OnEnable, so a key edited meanwhile still unregisters cleanly.
  std::string registeredKey_;
  bool registered_ = false;
};
