#pragma once

#include <cstdint>
#include <vector>

#include "game/WorldLayers.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The kinds of zone the city is made of. Every zone is 150 units long along +z (the spacing of
// the level's streaming), starts with a clear strip for the wave to enter, and has its golden
// building near its far end.
enum class ZoneKind {
  Downtown,  // dense blocks of towers on a street grid, a park strip
  Suburbs,   // low houses, shops and trees on lawns, concrete barriers on the roads
  Harbour,   // open water with quays, boats and warehouses, swimmers, rocks and tentacles
};

class ZoneTemplates {
 public:
  static constexpr float kZoneLength = 150;
  static constexpr float kEntryClear = 14;  // the first units of a zone keep the wave's lane free

  // One zone, built under `parent` at local z `z` (a root "Zone <kind>" with a Zone component and
  // its golden building). The same kind and seed always give the same zone.
  static engine::GameObject* Build(ZoneKind kind, uint32_t seed, engine::Transform* parent, float z);

  // The zone templates a level spawns from: two of each kind, inactive at the scene root.
  static std::vector<engine::GameObject*> BuildTemplates(uint32_t seed);

  // Adds `count` obstacles near the wave's lane to a zone Build made (or a copy of one): barriers
  // across the streets of a city zone, rocks in a harbour's basin. They come from a random stream
  // of their own, so the zone's authored objects stay where they were. False when `zone` is not
  // one of the zones Build makes.
  static bool AddHazards(engine::Transform& zone, uint32_t seed, int count);
};

}  // namespace content
