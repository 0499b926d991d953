/*
 * Builds the level templates from a fixed table: each row is a level, its columns the zones in
 * order along z. Each level gets its own opening zones, but all levels refer to the same zone
 * templates, so changing one of those affects every level.
 */
#include "content/LevelTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Level.h"

namespace content {

const ZoneKind LevelTemplates::kLevelZones[kLevelCount][kZonesPerLevel] = {
    {ZoneKind::Downtown, ZoneKind::Suburbs, ZoneKind::Downtown},
    {ZoneKind::Suburbs, ZoneKind::Harbour, ZoneKind::Downtown},
    {ZoneKind::Harbour, ZoneKind::Downtown, ZoneKind::Suburbs},
};

std::vector<engine::GameObject*> LevelTemplates::Build(const std::vector<engine::GameObject*>& zoneTemplates,
                                                       uint32_t seed) {
  std::vector<engine::GameObject*> levels;
  for (int l = 0; l < kLevelCount; ++l) {
    engine::GameObject* root = engine::GameObject::Create("Level " + std::to_string(l + 1));
    Level* level = root->AddComponent<Level>();
    for (engine::GameObject* t : zoneTemplates) level->zones.emplace_back(&t->transform());
    for (int z = 0; z < kZonesPerLevel; ++z) {
      // The seed offset l * 10 + z stays unique up to ten zones per level: the second level's
      // third zone gets seed + 12.
      engine::GameObject* zone =
          ZoneTemplates::Build(kLevelZones[l][z], seed + static_cast<uint32_t>(l * 10 + z), &root->transform(),
                               ZoneTemplates::kZoneLength * static_cast<float>(z));
      level->currentInGameZones.emplace_back(&zone->transform());
    }
    root->SetActive(false);
    levels.push_back(root);
  }
  return levels;
}

}  // namespace content
