/*
 * Builds a PlayerStats and ties three stored integers to their data keys, each through a PlayerInt
 * that bindings_ keeps alive.
 */
#include "game/PlayerStats.h"

#include <string>

#include "data/Extensions.h"

std::shared_ptr<PlayerStats> PlayerStats::Create() {
  // The constructor is private and std::make_shared could not reach it, so the object is built
  // with new.
  std::shared_ptr<PlayerStats> stats(new PlayerStats());
  stats->SetBoundPropertyInt(Datakeys::CurrentLevel);
  stats->SetBoundPropertyInt(Datakeys::MoneyAmount);
  stats->SetBoundPropertyInt(Datakeys::UsingVibrations);
  return stats;
}

void PlayerStats::SetBoundPropertyInt(Datakeys key) {
  auto stored = std::make_shared<PlayerInt>(std::string(KeyName(key)), 0);
  bindings_.push_back(stored);
  Extensions::Set(key, -1);
  Extensions::Set(key, stored->value);
  // Delivers the current value at once (written back unchanged), then every change.
  Extensions::Subscribe(key, Delegate<int>(stored, &PlayerInt::Set));
}
