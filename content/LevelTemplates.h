#pragma once

#include <cstdint>
#include <vector>

#include "content/ZoneTemplates.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The level templates: each a root "Level N" with a Level component, three zones placed one after
// the other (150 units apart, the first at z 0 where the wave starts) and the zone templates it
// spawns from once those run out. Inactive at the scene root until LevelManager copies one.
class LevelTemplates {
 public:
  static constexpr int kLevelCount = 3;
  static constexpr int kZonesPerLevel = 3;
  // The zone kinds of each level in order: the first level opens downtown.
  static const ZoneKind kLevelZones[kLevelCount][kZonesPerLevel];

  static std::vector<engine::GameObject*> Build(const std::vector<engine::GameObject*>& zoneTemplates, uint32_t seed);
};

}  // namespace content
