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
  static float ObstacleShrink(int level, float maxSize);
  // Obstacles added to each zone of the level (roadworks in the city, rocks in the water...).
  static int ExtraHazards(int level);
  // The wave's size ratio that breaks a sea wall or a bridge on this level.
  static float GateSize(int level);
};

// Applies Difficulty to the scene (the level's extra obstacles are part of its zones, see
// LevelTemplates::Fill). When a level starts (a handler of the start control, after the wave's own)
// it sets the wave's steady shrink (on land; on water the game's fixed rate stays) and the shrink of
// every obstacle in the level in play and in the zone templates.
class LevelDifficulty : public engine::Component {
 public:
  engine::Ref<PlayerController> wave;
  engine::Ref<LevelManager> levels;

  void OnLevelStart();
};

}  // namespace content
