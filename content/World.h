#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

class Confettis;
class LevelManager;
class PlayerController;
class Pool;

namespace content {

// The game's world as the player sees and hears it: daylight and sea, the city's level and zone
// templates, the wave's looks, the pooled effects, confetti and the sounds. The game scene calls
// these while it builds; each one makes objects in the scene being built and returns what the
// scene wires. Meshes, textures, materials and sounds are made once per process and shared, so a
// scene reload builds the objects again without growing memory.
class World {
 public:
  static constexpr uint32_t kDefaultSeed = 7;

  // Sky, fog, sun and the sea under the city (it follows the current camera). Returns the sun.
  static engine::GameObject* BuildEnvironment();

  struct Levels {
    std::vector<engine::Ref<engine::GameObject>> levels;  // "Level 1".."Level 30", inactive
    uint32_t seed = kDefaultSeed;
  };
  // The level templates (see LevelTemplates), inactive at the scene root, their zones not built
  // yet. When `manager` is given its `levels` are set to them.
  static Levels BuildLevels(LevelManager* manager, uint32_t seed = kDefaultSeed);
  // Builds the zones of the template level `currentLevel` plays (the first at z 0 with the wave's
  // lane clear for its first units) and the zone templates it streams from, and returns it. The
  // same seed always gives the same city.
  static engine::GameObject& FillLevel(const Levels& levels, int currentLevel);

  // The wave at `position` (see WaveVisuals): a PlayerController with every visual field set and
  // its sounds (break, hit, coin, rush) on an AudioSource of its own; the scene sets its upgrade
  // records and wires its handlers, and needs an AudioListener for the sounds to be heard.
  static PlayerController* BuildWave(const engine::Vector3& position = {0, 0, 0});

  // The pooled effects ("Fire_explosion_1", "Upgrade", "Dust", "CoinBurst") into `pool`'s items.
  static void AddEffects(Pool& pool);
  // Confetti bursts under `confettis`' object, added to its list.
  static void BuildConfetti(Confettis& confettis);
  // "World Feedback": a dust puff and coins popping at every break (from Pool::Instance).
  static engine::GameObject* BuildFeedback();
};

}  // namespace content
