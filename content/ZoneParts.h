#pragma once

// The pieces zones are built from, shared by the zone kinds of ZoneTemplates.cpp and
// ThemeZones.cpp: ground, props, obstacles, swimmers and the golden building, and the context one
// zone is built in. Internal to the zone templates.
#include <cstdint>
#include <memory>

#include "engine/core/Types.h"

#include "content/SeededRandom.h"
#include "content/ZoneTemplates.h"
#include "engine/core/Types.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

class Zone;

namespace content::parts {

inline constexpr float kSegment = 30;        // ground is streamed in pieces of this length
inline constexpr float kColumnPitch = 8;     // building columns along x, one centred on the wave's lane
inline constexpr float kRowPitch = 7.5f;     // building rows along z
inline constexpr float kCrossStreet = 15;    // a cross street every two rows
inline constexpr float kCityHalfWidth = 44;  // buildings stand within this |x|
inline constexpr float kGroundHalfWidth = 70;
inline constexpr float kStreet = 2.2f;
inline constexpr float kEntryClear = ZoneTemplates::kEntryClear;
inline constexpr float kGoldenZ = 138;

// One zone being built: where, from which recipe, with its random stream and its marker. A feature
// that needs a strip across the zone for itself (a golden row, a wall) reserves it before the
// kind's builder runs, which leaves it free.
struct ZoneBuild {
  engine::Transform* zone;
  const ZoneRecipe& recipe;
  SeededRandom rng;
  Zone& marker;
  static constexpr int kMostBands = 6;
  engine::Vector2 bands[kMostBands] = {};  // reserved strips, from z to z
  int bandCount = 0;

  void Reserve(float from, float to) {
    if (bandCount < kMostBands) bands[bandCount++] = {from, to};
  }
  bool Free(float z, float margin = 0) const {
    for (int i = 0; i < bandCount; ++i) {
      if (z + margin >= bands[i].x && z - margin <= bands[i].y) return false;
    }
    return true;
  }
  // The kind's usual chance of a building or prop, thinned by the level's density.
  bool Keep(float chance) { return rng.Chance(chance * recipe.density); }
};

engine::Color Shade(const engine::Color& c, float k);
float ColumnX(int c);

engine::GameObject* AddRendered(const char* name, int layer, engine::Transform* parent, const engine::Vector3& position,
                                std::shared_ptr<engine::Mesh> mesh, const std::shared_ptr<engine::Material>& material);
// A prop on the destroyable layer that breaks into `cells` pieces.
engine::GameObject* AddBreakableProp(const char* name, engine::Transform* parent, const engine::Vector3& position,
                                     const std::shared_ptr<engine::Mesh>& mesh, const engine::Vector3& size, int cells);
// Something on the obstacle layer with a solid box of `size` standing on its origin; a heavy one
// is felt as a pulse (HeavyObstacle).
engine::GameObject* AddObstacle(const char* name, engine::Transform* parent, const engine::Vector3& position,
                                const std::shared_ptr<engine::Mesh>& mesh, const engine::Vector3& size,
                                bool heavy = false);
void AddGround(engine::Transform* zone, const std::shared_ptr<engine::Mesh>& mesh);
void AddTree(engine::Transform* parent, const engine::Vector3& position, int variant);
engine::GameObject* AddCar(engine::Transform* parent, const engine::Vector3& position, int colour, bool alongZ);
void AddRock(engine::Transform* parent, const engine::Vector3& position, uint32_t seed);
// The roadworks barrier, red and white (it hurts).
const std::shared_ptr<engine::Mesh>& BarrierMesh();
void AddSwimmer(engine::Transform* parent, const engine::Vector3& position, int colour, bool moving);
const std::shared_ptr<engine::Mesh>& BoatMesh(int colour);
void AddLandStrip(engine::Transform* parent, const engine::Vector3& position, const engine::Vector2& size,
                  const engine::Color& top);
// The zone's checkpoint near its far end (the landmark when the recipe says so).
void AddGolden(ZoneBuild& b, float height);
// Whether (x, z) is too close to the golden building to build on.
bool NearGolden(const ZoneBuild& b, float x, float z);

// A line of buoys along z at `x` (a swimming lane's rope): small things to break one after another
// on open water, where a combo has little else to feed on.
void AddBuoyLine(ZoneBuild& b, float x, float fromZ, float toZ);

// The new kinds (ThemeZones.cpp).
void BuildBeach(ZoneBuild& b);
void BuildPort(ZoneBuild& b);
void BuildOldTown(ZoneBuild& b);
// The features of the recipe: ReserveFeatures before the kind's builder, AddFeatures after.
void ReserveFeatures(ZoneBuild& b);
void AddFeatures(ZoneBuild& b);
// The recipe's obstacles on the lane itself (x near 0), spread along the zone: a wave left to run
// straight meets every one.
void AddLaneHazards(ZoneBuild& b);
// Extra obstacles of the new kinds near the lane (see ZoneTemplates::AddHazards).
void AddThemeHazards(engine::Transform& zone, ZoneKind kind, SeededRandom& rng, int count);

}  // namespace content::parts
