#pragma once

#include <memory>
#include <vector>

#include "data/Datakeys.h"
#include "data/PlayerInt.h"

// The persistence binding of one scene load: CurrentLevel, MoneyAmount and UsingVibrations are
// mirrored into the settings store at every change. Made through std::make_shared (the bindings
// hold their integers weakly, so a replaced PlayerStats stops writing).
class PlayerStats {
 public:
  // Gate for the game's own haptic pulses; the vibration button sets it from UsingVibrations.
  bool areVibrationsOn = false;

  // Makes a PlayerStats and binds the three persisted keys, in this order.
  static std::shared_ptr<PlayerStats> Create();

  // Binds one key: a PlayerInt on the key's name (default 0); the key is set to -1 and then to the
  // loaded value, so listeners always hear the loaded value as a change; then every change of the
  // key is written to the settings store.
  void SetBoundPropertyInt(Datakeys key);

  const std::vector<std::shared_ptr<PlayerInt>>& Bindings() const { return bindings_; }

 private:
  PlayerStats() = default;
  std::vector<std::shared_ptr<PlayerInt>> bindings_;
};
