#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/Types.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

enum class BuildingStyle {
  Tower,    // downtown: a tall box with a parapet and roof machinery
  Stepped,  // downtown: a base with a narrower tower on top
  Block,    // a wide mid-rise with a flat roof rim
  House,    // suburbs: two floors under a tiled gable roof
  Shop,     // a low shop with a coloured awning
  Golden,   // the zone's checkpoint: a gold tower with a crown and a spire
  GoldShop,   // a low gold block of a golden row: pays well, no checkpoint
  Townhouse,  // old town: a narrow tall house under a steep gable, wall from Palette::kBricks
};

// What to build: the base centre, the footprint (x by z), the height to the roof, a wall colour
// index into Palette::kWalls (kBricks for a townhouse) and the coins it pays.
struct BuildingPlan {
  BuildingStyle style = BuildingStyle::Tower;
  engine::Vector3 position{0, 0, 0};
  engine::Vector2 footprint{4, 4};
  float height = 8;
  int wall = 0;
  int coins = 1;
  uint32_t variant = 0;  // roof details and the window offset
};

// The shared meshes and materials of every building, made once per process: a scene reload builds
// the city again from the same assets, and one material per wall colour keeps the city to a few
// draws.
class Buildings {
 public:
  static Buildings& Get();

  // A building on the destroyable layer with a solid box collider, ready to be prepared for
  // fragmentation when the wave comes near. Its renderer draws one mesh (roof details included),
  // so the pieces and the hidden object are all there is to it once it breaks. The golden one
  // also carries a "Beacon" child (a shaft of light), which BreakEffects puts out when it breaks.
  engine::GameObject* Build(const BuildingPlan& plan, engine::Transform* parent);

  const std::shared_ptr<engine::Material>& WallMaterial(int wall) const;
  const std::shared_ptr<engine::Material>& GoldMaterial() const { return gold_; }
  // Flat vertex-coloured props (roofs of houses, trees, rocks, ground): Lit with no texture.
  const std::shared_ptr<engine::Material>& PlainMaterial() const { return plain_; }

  // World units per window bay and per floor.
  static constexpr float kBayWidth = 1.1f, kFloorHeight = 1.25f;

 private:
  Buildings();
  std::shared_ptr<engine::Mesh> MeshFor(const BuildingPlan& plan);

  std::vector<std::shared_ptr<engine::Material>> walls_;
  std::shared_ptr<engine::Material> gold_, plain_, beacon_;
  std::shared_ptr<engine::Mesh> beaconMesh_;
  // Meshes by style, size and variant, kept while some building uses one: the city has thirty
  // levels of buildings in many sizes, and a cache that kept every mesh made grew with every new
  // level a player reached (4 MiB and more a level).
  std::map<std::tuple<int, int, int, int, uint32_t>, std::weak_ptr<engine::Mesh>> meshes_;
  size_t madeSinceSweep_ = 0;
};

}  // namespace content
