#include "content/LevelBuilder.h"

#include "content/Buildings.h"
#include "content/Environment.h"
#include "content/LevelTemplates.h"
#include "data/Extensions.h"
#include "engine/fracture/FractureBase.h"
#include "engine/physics/PhysicsAllocator.h"

namespace content {

void LevelBuilder::Start() {
  if (levels.levels.empty()) return;
  const int currentLevel = Extensions::Get(Datakeys::CurrentLevel);
  World::FillLevel(levels, currentLevel);
  // Pieces fade on copies of their building's material: a facade's is the largest (the longest
  // name, both emission keywords).
  engine::FractureBase::ReservePools(Buildings::Get().WallMaterial(0));
  // Bullet's memory for the level's colliders, taken now rather than in play while the physics free
  // lists are still empty (the first level of a process): the zones built here come into play in the
  // next frames (about 250 colliders) and those the wave nears later bring up to 350 more (level 60,
  // bench_game's HeadlessLevel cases); about 1.1 MB, which the lists keep for the levels after.
  constexpr size_t kLevelColliders = 768;
  engine::PhysicsAllocator::ReserveForColliders(kLevelColliders);
  Environment::ApplyTheme(LevelTemplates::DesignOf(currentLevel).zones[0]);
  if (engine::Text* text = specialText.Get()) {
    const char* line = LevelTemplates::SpecialLine(currentLevel);
    text->SetText(line ? line : "");
  }
}

}  // namespace content
