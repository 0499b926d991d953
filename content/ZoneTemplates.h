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
  Beach,     // a lagoon between white sand beaches: umbrellas, huts, palms, hotels, swimmers
  Port,      // a container terminal: stacked containers, gantry cranes, bollards, sheds
  OldTown,   // a canal down the middle under stone bridges, tall gabled houses on its quays
};
inline constexpr int kZoneKindCount = 6;

// What a zone carries beyond its kind's own mix, each first met on a level built around it.
enum ZoneFeature : uint32_t {
  kTraffic = 1u << 0,        // cars driving up and down the cross streets
  kGoldenRow = 1u << 1,      // a row of golden shops across the lane, paying five times a shop
  kSeaWalls = 1u << 2,       // walls across the lane that only a big wave breaks
  kFerries = 1u << 3,        // boats crossing the lane: they hurt
  kFuelTanks = 1u << 4,      // fuel tanks that go up in flames
  kWreckingBalls = 1u << 5,  // balls swinging across the lane: they hurt
};

// Everything a zone is made from: its kind and seed and how its level tunes it. Build gives the
// same zone for the same recipe.
struct ZoneRecipe {
  ZoneKind kind = ZoneKind::Downtown;
  uint32_t seed = 0;
  float density = 1;      // share of the kind's usual buildings and props kept
  int hazards = 0;        // extra obstacles near the lane (see AddHazards)
  int laneHazards = 0;    // obstacles right on the wave's starting line, for a driver to steer round
  int swimmers = -1;      // swimmers in the water; -1 the kind's usual number
  uint32_t features = 0;  // ZoneFeature bits
  int payMultiplier = 1;  // every coin the zone pays, times this (bonus levels)
  bool landmark = false;  // the checkpoint is the landmark: a giant tower paying a jackpot
};

class ZoneTemplates {
 public:
  static constexpr float kZoneLength = 150;
  static constexpr float kEntryClear = 14;  // the first units of a zone keep the wave's lane free

  static constexpr int kLandmarkCoins = 150;  // the jackpot, before the coin value
  static constexpr float kLandmarkHeight = 36;

  // One zone, built under `parent` at local z `z` (a root "Zone <kind>" with a Zone component and
  // its golden building). The same recipe always gives the same zone.
  static engine::GameObject* Build(const ZoneRecipe& recipe, engine::Transform* parent, float z);
  // The kind's usual zone.
  static engine::GameObject* Build(ZoneKind kind, uint32_t seed, engine::Transform* parent, float z);

  static const char* KindName(ZoneKind kind);  // "Zone Downtown", ...

  // Adds `count` obstacles near the wave's lane to a zone Build made (or a copy of one): barriers
  // across the streets of a city zone, rocks in the water of a harbour or a beach, bollards in a
  // port, mooring posts in a canal. They come from a random stream
  // of their own, so the zone's authored objects stay where they were. False when `zone` is not
  // one of the zones Build makes.
  static bool AddHazards(engine::Transform& zone, uint32_t seed, int count);
};

}  // namespace content
