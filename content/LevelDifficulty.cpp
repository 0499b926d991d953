#include "content/LevelDifficulty.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/ZoneTemplates.h"
#include "data/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/Obstacle.h"
#include "game/PlayerController.h"

namespace content {
namespace {

// The rates of the first level with the wave a new player has (size 100): the game's own defaults,
// so that first level plays as it always did.
constexpr float kBaseSteadyShrink = 10;
constexpr float kBaseObstacleShrink = 50;

// A bigger wave carries more water and sheds more of it: the steady shrink grows with the wave's
// size cap, but more slowly than the cap, so a Size upgrade still buys a longer level (twice the
// size lasts about 1.5 times as long on the steady shrink alone) as well as a wider wave that
// breaks more. A shrink that did not grow with the size is what let late waves live for ever: a
// wave of size 900 lost 10 a second, won back 0.33 every frame it broke something, and its
// rushes (no shrink at all) came every few seconds.
constexpr float kSizeExponent = 0.4f;
// Past this size cap the shrink grows with the cap itself: a bigger wave still breaks more, but
// lasts no longer. Without it, a wave bought ever bigger would in time outlast any level's
// difficulty; with it, a level lasts at most what a wave of this size gets, and that falls level
// by level.
constexpr float kLongestLivedSize = 1000;
// A faster wave spends its water faster: the steady shrink grows with the fourth root of the
// wave's speed. Speed is what lets a grown wave break something every frame, and a wave that does
// is in a rush (no shrink at all) most of the time; without this, levels from about level 85 on
// grew past two minutes and kept growing.
constexpr float kSpeedExponent = 0.25f;
constexpr float kBaseSpeed = 10;  // the wave's speed with no Speed step, units per second
// Each level past the first adds this share of the base steady shrink (about 1.9 times by level
// 60): the upgrades a player buys stay a little ahead of it, so levels get longer, but slowly, from
// about 18 s over the first ten levels to about 25 s around level 60 and 35 s around level 90.
constexpr float kSteadyShrinkPerLevel = 0.016f;
// Obstacles bite harder level by level (nearly 3 times by level 60), faster than the steady shrink:
// the later city is one to steer through, not just to plough.
constexpr float kObstacleShrinkPerLevel = 0.03f;
// A grown wave shrugs off a barrier that would cost a small one dearly: the bite per second falls
// with the square root of the size cap. A bigger wave is wider and deeper, so it meets more
// obstacles and touches each for longer; with a bite that stayed the same, a Size step bought a
// wave that lost about as much more to obstacles as it gained, once the city had roadworks.
constexpr float kObstacleSizeExponent = -0.5f;
// From level 10 on, every ten levels add one obstacle to each zone, up to five: downtown, which has
// none of its own, turns into roadworks to steer through.
constexpr int kFirstLevelWithHazards = 9;
constexpr int kLevelsPerHazard = 10;
constexpr int kMostHazards = 5;

// A wall or bridge breaks for a wave a little bigger than a new player's full one, and a little
// bigger again every level: the upgrades keep ahead of it, so a wave breaks them early in a level
// and, shrunk, bounces off them late in it, or breaks them in a rush.
constexpr float kGateSize = 1.15f;
constexpr float kGateSizePerLevel = 0.015f;

// The size cap against the new player's 100, raised to `exponent`.
float SizeFactor(float maxSize, float exponent) { return std::pow(std::max(maxSize, 1.0f) / 100, exponent); }

float LevelFactor(int level, float perLevel) { return 1 + perLevel * static_cast<float>(std::max(level, 0)); }

}  // namespace

float Difficulty::SteadyShrink(int level, float maxSize, float speed) {
  const float sizeFactor = maxSize <= kLongestLivedSize
                               ? SizeFactor(maxSize, kSizeExponent)
                               : SizeFactor(kLongestLivedSize, kSizeExponent) * maxSize / kLongestLivedSize;
  const float speedFactor = std::pow(std::max(speed, 1.0f) / kBaseSpeed, kSpeedExponent);
  return kBaseSteadyShrink * sizeFactor * speedFactor * LevelFactor(level, kSteadyShrinkPerLevel);
}

float Difficulty::ObstacleShrink(int level, float maxSize) {
  return kBaseObstacleShrink * SizeFactor(maxSize, kObstacleSizeExponent) * LevelFactor(level, kObstacleShrinkPerLevel);
}

float Difficulty::GateSize(int level) {
  return kGateSize + kGateSizePerLevel * static_cast<float>(std::max(level, 0));
}

int Difficulty::ExtraHazards(int level) {
  if (level < kFirstLevelWithHazards) return 0;
  return std::min(kMostHazards, 1 + (level - kFirstLevelWithHazards) / kLevelsPerHazard);
}

void LevelDifficulty::OnLevelStart() {
  PlayerController* player = wave.Get();
  if (!player) return;
  const int level = Extensions::Get(Datakeys::CurrentLevel);
  // On water the wave grows and only contacts shrink it, at the game's fixed rate: nothing to set.
  if (!player->isGrowingOnWater) {
    // The wave's own start handler has run: its speed includes the Speed upgrade.
    const float steady = Difficulty::SteadyShrink(level, player->maxSize, player->speedBaseMultiplier);
    player->waveDecreasingRatio = steady;
    // Nothing touches the wave before it moves, so no contact rate is in force to keep.
    player->currentWaveDecreasingRatio = steady;
  }

  const LevelManager* manager = levels.Get();
  const Level* inPlay = manager ? manager->level.Get() : nullptr;
  if (!inPlay) return;
  // The zones in play and the templates the level streams its next zones from.
  std::vector<Obstacle*> found;
  for (const auto* zones : {&inPlay->currentInGameZones, &inPlay->zones}) {
    for (const auto& zone : *zones) {
      if (const engine::Transform* t = zone.Get()) t->gameObject().GetComponentsInChildren(found, true);
    }
  }
  const float bite = Difficulty::ObstacleShrink(level, player->maxSize);
  for (Obstacle* o : found) o->decreaseSizeMultiplier = bite;
}

}  // namespace content
