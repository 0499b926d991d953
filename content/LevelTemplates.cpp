#include "content/LevelTemplates.h"

#include <string>

#include "content/LevelDifficulty.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Level.h"

namespace content {

namespace {
using K = ZoneKind;
constexpr K D = K::Downtown, S = K::Suburbs, H = K::Harbour, B = K::Beach, P = K::Port, O = K::OldTown;
constexpr LevelSpecial kBonus = LevelSpecial::Bonus, kLandmark = LevelSpecial::Landmark;
constexpr int kBonusPay = 3;
}  // namespace

// One new thing every two to four levels, each on a level built around it: traffic (4), the beach
// (6), a golden row (8), the port with its cranes (11), sea walls (13), the old town with its
// bridges (16), ferries (19), fuel tanks (22), wrecking balls (26). Every fifth level is special,
// bonus and landmark by turns. Between the new things, levels mix what came before.
const LevelDesign LevelTemplates::kDesigns[kLevelCount] = {
    {"Downtown", {D, D, D}, 3, {D}, 1, 1.0f},
    {"The suburbs", {S, D, S}, 3, {S, D}, 2, 1.0f},
    {"The harbour", {H, D, S}, 3, {H, D, S}, 3, 1.0f},
    {"Rush hour", {D, D, S}, 3, {D, S}, 2, 1.0f, 0, -1, kTraffic},
    {"Bonus: the bay", {S, H, D}, 3, {S, H, D}, 3, 1.05f, 0, -1, 0, kBonus},
    {"The beach resort", {B, B, H}, 3, {B, H}, 2, 1.0f},
    {"Seaside traffic", {D, B, S}, 3, {B, D, S}, 3, 1.0f, 0, -1, kTraffic},
    {"Gold street", {D, S, D}, 3, {D, S}, 2, 0.95f, 0, -1, kGoldenRow},
    {"The lagoon", {B, H, B}, 3, {B, H}, 2, 1.0f, 1, 14},
    {"Landmark: the bay tower", {H, D}, 2, {D, H}, 2, 1.0f, 0, -1, 0, kLandmark},
    {"The container port", {P, P, H}, 3, {P, H}, 2, 1.0f},
    {"Gold terminal", {P, D, P}, 3, {P, D}, 2, 0.95f, 0, -1, kGoldenRow | kTraffic},
    {"Sea walls", {H, D, B}, 3, {H, B, D}, 3, 1.0f, 0, -1, kSeaWalls},
    {"Dock traffic", {P, S, P}, 3, {P, S}, 2, 1.0f, 1, -1, kTraffic},
    {"Bonus: the golden coast", {B, S, B}, 3, {B, S}, 2, 1.0f, 0, -1, kGoldenRow, kBonus},
    {"The old town", {O, O, D}, 3, {O, D}, 2, 1.0f},
    {"Canal gardens", {S, O, S}, 3, {O, S}, 2, 1.0f, 1},
    {"The breakwater", {B, H, P}, 3, {B, H, P}, 3, 1.0f, 1, -1, kSeaWalls},
    {"Ferry crossing", {H, O, H}, 3, {H, O}, 2, 1.0f, 0, -1, kFerries},
    {"Landmark: the old cathedral", {O, D, O}, 3, {O, D}, 2, 1.0f, 0, -1, 0, kLandmark},
    {"Port and lagoon", {P, B, P}, 3, {P, B}, 2, 1.0f, 1, -1, kTraffic | kFerries},
    {"The fuel depot", {P, P, D}, 3, {P, D}, 2, 1.0f, 0, -1, kFuelTanks},
    {"The grand canal", {O, O, O}, 3, {O, H}, 2, 1.05f, 1, 8, kFerries},
    {"Walled city", {D, S, D}, 3, {D, S}, 2, 1.0f, 1, -1, kSeaWalls | kTraffic},
    {"Bonus: gold rush", {D, P, B}, 3, {D, P, B}, 3, 1.0f, 0, -1, kGoldenRow, kBonus},
    {"The wrecking yard", {P, D, P}, 3, {P, D}, 2, 1.0f, 1, -1, kWreckingBalls},
    {"Resort demolition", {B, O, B}, 3, {B, O}, 2, 1.0f, 1, -1, kWreckingBalls | kFuelTanks},
    {"City of bridges", {O, H, O}, 3, {O, H}, 2, 1.0f, 1, -1, kFerries | kSeaWalls},
    {"Everything at once", {D, P, O, B}, 4, {D, P, O}, 3, 1.0f, 1, -1, kTraffic | kWreckingBalls | kFuelTanks},
    {"Landmark: the skyline", {D, H, D}, 3, {D, H, S}, 3, 1.0f, 1, -1, kTraffic, kLandmark},
};

int LevelTemplates::TemplateIndex(int currentLevel) { return ((currentLevel % kLevelCount) + kLevelCount) % kLevelCount; }

const char* LevelTemplates::SpecialLine(int currentLevel) {
  switch (DesignOf(currentLevel).special) {
    case LevelSpecial::Bonus:
      return "BONUS LEVEL\neverything pays triple";
    case LevelSpecial::Landmark:
      return "LANDMARK FINALE\nbreak the giant tower for a jackpot";
    case LevelSpecial::None:
      break;
  }
  return nullptr;
}

std::vector<engine::GameObject*> LevelTemplates::Build() {
  std::vector<engine::GameObject*> levels;
  for (int l = 0; l < kLevelCount; ++l) {
    engine::GameObject* root = engine::GameObject::Create("Level " + std::to_string(l + 1));
    root->AddComponent<Level>();
    root->SetActive(false);
    levels.push_back(root);
  }
  return levels;
}

ZoneRecipe LevelTemplates::Recipe(int templateIndex, int zone, ZoneKind kind, int currentLevel, uint32_t seed) {
  const LevelDesign& design = kDesigns[templateIndex];
  ZoneRecipe r;
  r.kind = kind;
  // A seed per row and zone: no two levels share a layout, and a level is the same every time.
  r.seed = seed + static_cast<uint32_t>(templateIndex) * 101u + static_cast<uint32_t>(zone) * 7u;
  r.density = design.density;
  r.hazards = design.hazards + Difficulty::ExtraHazards(currentLevel);
  r.laneHazards = Difficulty::LaneHazards(currentLevel);
  r.swimmers = design.swimmers;
  r.features = design.features;
  r.payMultiplier = design.special == LevelSpecial::Bonus ? kBonusPay : 1;
  r.landmark = design.special == LevelSpecial::Landmark && zone == design.zoneCount - 1;
  return r;
}

void LevelTemplates::Fill(engine::GameObject& levelTemplate, int currentLevel, uint32_t seed) {
  Level* level = levelTemplate.GetComponent<Level>();
  if (!level || !level->currentInGameZones.empty()) return;
  const int index = TemplateIndex(currentLevel);
  const LevelDesign& design = kDesigns[index];
  for (int z = 0; z < design.zoneCount; ++z) {
    engine::GameObject* zone =
        ZoneTemplates::Build(Recipe(index, z, design.zones[z], currentLevel, seed), &levelTemplate.transform(),
                             ZoneTemplates::kZoneLength * static_cast<float>(z));
    level->currentInGameZones.emplace_back(&zone->transform());
  }
  // Two of each streamed kind, so that zones spawned one after another seldom repeat.
  for (int copy = 0; copy < 2; ++copy) {
    for (int s = 0; s < design.streamedCount; ++s) {
      const int zone = design.zoneCount + copy * design.streamedCount + s;
      ZoneRecipe recipe = Recipe(index, zone, design.streamed[s], currentLevel, seed);
      recipe.landmark = false;
      engine::GameObject* t = ZoneTemplates::Build(recipe, nullptr, 0);
      t->name += " Template";
      t->SetActive(false);
      level->zones.emplace_back(&t->transform());
    }
  }
}

}  // namespace content
