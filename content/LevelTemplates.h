#pragma once

#include <cstdint>
#include <vector>

#include "content/ZoneTemplates.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// What every fifth level is.
enum class LevelSpecial {
  None,
  Bonus,     // everything pays three times
  Landmark,  // the checkpoint of its last zone is a giant tower paying a jackpot
};

// One row of the level design: what the level is built around, the zones placed in it one after
// the other (the first at z 0 where the wave starts), the kinds it streams from once those run
// out, and how its zones are tuned.
struct LevelDesign {
  static constexpr int kMostZones = 4, kMostStreamed = 3;
  const char* title;
  ZoneKind zones[kMostZones];
  int zoneCount;
  ZoneKind streamed[kMostStreamed];
  int streamedCount;
  float density = 1;
  int hazards = 0;        // obstacles added to each zone, beyond what the level number adds
  int swimmers = -1;      // in each water zone; -1 the kind's usual number
  uint32_t features = 0;  // ZoneFeature bits, in every zone of the level
  LevelSpecial special = LevelSpecial::None;
};

// The level templates: one root "Level N" per design row, with a Level component. A template's
// zones are built from its row and a seed of its own when a level first needs them (Fill): a
// scene holds the zones of the level it plays, not those of thirty. Past the last row the rows
// come round again, played at the difficulty of the level number.
class LevelTemplates {
 public:
  static constexpr int kLevelCount = 30;
  static const LevelDesign kDesigns[kLevelCount];

  // The row CurrentLevel plays (the same modulo LevelManager takes).
  static int TemplateIndex(int currentLevel);
  static const LevelDesign& DesignOf(int currentLevel) { return kDesigns[TemplateIndex(currentLevel)]; }
  // The title screen's line for a special level, null for the others.
  static const char* SpecialLine(int currentLevel);

  // The empty templates, inactive at the scene root.
  static std::vector<engine::GameObject*> Build();
  // Builds the zones of `levelTemplate` (row TemplateIndex(currentLevel)) for level `currentLevel`:
  // the placed zones under it, and the zone templates it streams from, inactive at the scene root.
  // Does nothing to a template already filled. The layout depends on the row and `seed` only; the
  // level number adds obstacles (Difficulty::ExtraHazards).
  static void Fill(engine::GameObject& levelTemplate, int currentLevel, uint32_t seed);
  // The recipe of zone `zone` of a row (streamed zones follow the placed ones).
  static ZoneRecipe Recipe(int templateIndex, int zone, ZoneKind kind, int currentLevel, uint32_t seed);
};

}  // namespace content
