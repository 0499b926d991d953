/*
 * Forwards the scene's building calls to the content builders, adding steps of its own only where
 * the zone templates feed the levels and where the feedback object is made.
 */
#include "content/World.h"

#include "content/Effects.h"
#include "content/Environment.h"
#include "content/LevelTemplates.h"
#include "content/WaveVisuals.h"
#include "content/ZoneTemplates.h"
#include "game/LevelManager.h"

namespace content {

engine::GameObject* World::BuildEnvironment() { return Environment::Build(); }

World::Levels World::BuildLevels(LevelManager* manager, uint32_t seed) {
  Levels out;
  const std::vector<engine::GameObject*> templates = ZoneTemplates::BuildTemplates(seed);
  for (engine::GameObject* t : templates) out.zoneTemplates.emplace_back(&t->transform());
  // The zone templates have to exist first, because the levels are put together from them.
  for (engine::GameObject* level : LevelTemplates::Build(templates, seed)) out.levels.emplace_back(level);
  // Assigned before the return, so the manager and the caller hold the same levels.
  if (manager) manager->levels = out.levels;
  return out;
}

PlayerController* World::BuildWave(const engine::Vector3& position) { return WaveVisuals::Build(position); }

void World::AddEffects(Pool& pool) { Effects::AddTo(pool); }

void World::BuildConfetti(Confettis& confettis) { Effects::BuildConfetti(confettis); }

engine::GameObject* World::BuildFeedback() {
  engine::GameObject* o = engine::GameObject::Create("World Feedback");
  o->AddComponent<BreakEffects>();
  return o;
}

}  // namespace content
