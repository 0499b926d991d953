#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LevelManager;
class PlayerController;

namespace content {

// How hard a level is: the wave's steady shrink and the obstacles' bite, from the level number and
// the wave the player brings to it. See LevelDifficulty.cpp for the curve and why.
struct Difficulty {
  // `level` is CurrentLevel (0 for the first level); `maxSize` the wave's size cap at level start
  // (100 plus what the Size upgrade adds); `speed` its forward speed in units per second (10 plus
  // what the Speed upgrade adds). Both rates are size lost per second.
  static float SteadyShrink(int level, float maxSize, float speed);
  // An obstacle's bite: always a multiple of the steady shrink it replaces while the wave touches
  // it, so a hit costs at every size and level.
  static float ObstacleShrink(int level, float maxSize, float speed);
  // Seconds of play after a rush before the next may start.
  static float TimeBetweenRushes(int level);
  // Obstacles added to each zone of the level (roadworks in the city, rocks in the water...).
  static int ExtraHazards(int level);
  // Obstacles on the wave's starting line in each zone, from the second level on: the player who
  // never steers meets them all.
  static int LaneHazards(int level);
  // The share of the wave's full size that breaks a sea wall or a bridge on this level.
  static float GateShare(int level);
};

// Applies Difficulty to the scene (the level's extra obstacles are part of its zones, see
// LevelTemplates::Fill). When a level starts (a handler of the start control, after the wave's own)
// it sets the wave's steady shrink (on land; on water the game's fixed rate stays), the time between
// its rushes, and the shrink of every obstacle and the size that breaks every wall and bridge in
// the level in play and in the zone templates.
class LevelDifficulty : public engine::Component {
 public:
  engine::Ref<PlayerController> wave;
  engine::Ref<LevelManager> levels;

  void OnLevelStart();
};

}  // namespace content
