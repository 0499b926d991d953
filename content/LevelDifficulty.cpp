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
#include "game/SizeGate.h"

namespace content {
namespace {

// The rates of the first level with the wave a new player has (size 100): the game's own defaults,
// so that first level plays as it always did.
constexpr float kBaseSteadyShrink = 10;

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
// Each level past the first lowers the steady shrink by this share of the first level's, up to
// level 40 (to 0.6 of it): levels grow from about 18 s over the first five to about 40 s around
// level 30, what a player who stays expects of a later level. The challenge grows in what the wave
// meets instead: more obstacles, each biting harder, walls and bridges that need a bigger share of
// the wave. Upgrades alone do not lengthen levels for long: a bigger, faster wave sheds more water
// (the exponents above), and with a shrink that grew each level, as it did before, level 30 lasted
// what level 3 did. Past level 40 the upgrades a player keeps buying lengthen levels on their own
// (to about 80 s by level 55); easing them further took them past a minute and a half.
constexpr float kSteadyEasingPerLevel = 0.015f;
constexpr int kLastEasedLevel = 40;
// An obstacle's bite is this many times the steady shrink for a new player (50 against 10, the
// game's own defaults), more by 1 % a level: the later city is one to steer through, not just to
// plough. It replaces the steady shrink while the wave touches the obstacle, so a bite below the
// steady shrink would have made a hit cheaper than none: late waves, whose steady shrink had grown
// past the obstacles' rate, lost less water in roadworks than in the open.
constexpr float kObstacleTimesSteady = 5;
constexpr float kObstacleTimesPerLevel = 0.01f;
// A grown wave shrugs off a barrier that would cost a small one dearly: the multiple falls with the
// size cap (to 0.57 for a wave of 400). A bigger wave is wider and deeper, so it meets more obstacles and
// touches each for longer; with a multiple that stayed the same, a Size step bought a wave that
// lost about as much more to obstacles as it gained. It never falls below twice the steady shrink.
constexpr float kObstacleSizeExponent = -0.4f;
constexpr float kLeastObstacleTimes = 2;
// A rush at most every this many seconds of play: a grown wave breaks something every frame, and
// with the combo alone deciding it rushed most of the time (over half the play time by level 50),
// without shrinking, so late levels were mostly rush. Three seconds of rush in seventeen is less
// than a fifth.
constexpr float kTimeBetweenRushes = 14;
// From level 10 on, every ten levels add one obstacle to each zone, up to five: downtown, which has
// none of its own, turns into roadworks to steer through.
constexpr int kFirstLevelWithHazards = 9;
constexpr int kLevelsPerHazard = 10;
constexpr int kMostHazards = 5;
// Steering is what the game is about: from the second level on, every zone puts obstacles on the
// line a wave runs when nobody steers it, one more every six levels, up to five. A wave that goes
// straight meets them all and loses a good part of its level to them; one steered round them does
// not.
constexpr int kLevelsPerLaneHazard = 6;
constexpr int kMostLaneHazards = 5;

// A wall or bridge breaks for a wave at this share of its full size, more every level: a wave
// breaks them early in a level and, shrunk, bounces off them late in it, unless in a rush (which
// doubles its size).
constexpr float kGateShare = 0.6f;
constexpr float kGateSharePerLevel = 0.005f;
constexpr float kMostGateShare = 0.85f;

// The size cap against the new player's 100, raised to `exponent`.
float SizeFactor(float maxSize, float exponent) { return std::pow(std::max(maxSize, 1.0f) / 100, exponent); }

float LevelFactor(int level, float perLevel) { return 1 + perLevel * static_cast<float>(std::max(level, 0)); }

}  // namespace

float Difficulty::SteadyShrink(int level, float maxSize, float speed) {
  const float sizeFactor = maxSize <= kLongestLivedSize
                               ? SizeFactor(maxSize, kSizeExponent)
                               : SizeFactor(kLongestLivedSize, kSizeExponent) * maxSize / kLongestLivedSize;
  const float speedFactor = std::pow(std::max(speed, 1.0f) / kBaseSpeed, kSpeedExponent);
  return kBaseSteadyShrink * sizeFactor * speedFactor / LevelFactor(std::min(level, kLastEasedLevel), kSteadyEasingPerLevel);
}

float Difficulty::ObstacleShrink(int level, float maxSize, float speed) {
  const float times = std::max(kLeastObstacleTimes, kObstacleTimesSteady * SizeFactor(maxSize, kObstacleSizeExponent) *
                                                        LevelFactor(level, kObstacleTimesPerLevel));
  return times * SteadyShrink(level, maxSize, speed);
}

float Difficulty::TimeBetweenRushes(int /*level*/) { return kTimeBetweenRushes; }

float Difficulty::GateShare(int level) {
  return std::min(kMostGateShare, kGateShare + kGateSharePerLevel * static_cast<float>(std::max(level, 0)));
}

int Difficulty::LaneHazards(int level) {
  if (level < 1) return 0;
  return std::min(kMostLaneHazards, 1 + level / kLevelsPerLaneHazard);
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
  // The zones in play, the templates the level streams its next zones from and their copies made
  // ahead for the first spawns.
  std::vector<Obstacle*> found;
  std::vector<SizeGate*> gates;
  for (const auto* zones : {&inPlay->currentInGameZones, &inPlay->zones, &inPlay->spareZones}) {
    for (const auto& zone : *zones) {
      if (const engine::Transform* t = zone.Get()) {
        t->gameObject().GetComponentsInChildren(found, true);
        t->gameObject().GetComponentsInChildren(gates, true);
      }
    }
  }
  // The size ratio of a full wave is its size cap / 100.
  const float gateSize = Difficulty::GateShare(level) * player->maxSize / 100;
  for (SizeGate* g : gates) g->sizeToBreak = gateSize;
  player->timeBetweenRushes = Difficulty::TimeBetweenRushes(level);
  const float bite = Difficulty::ObstacleShrink(level, player->maxSize, player->speedBaseMultiplier);
  for (Obstacle* o : found) o->decreaseSizeMultiplier = bite;
}

}  // namespace content
