#include "game/HeavyObstacle.h"

#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "game/GameManager.h"
#include "game/PlayerStats.h"

void HeavyObstacle::Collided() {
  const double now = engine::Time::TimeSinceStart();
  if (now - lastContact_ >= pulseGap && GameManager::playerStats && GameManager::playerStats->areVibrationsOn) {
    engine::Haptics::Failure();
  }
  lastContact_ = now;
  Obstacle::Collided();
}
