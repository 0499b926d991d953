#include "content/World.h"

#include "content/Effects.h"
#include "content/Environment.h"
#include "content/LevelTemplates.h"
#include "content/WaveVisuals.h"
#include "content/ZoneParts.h"
#include "engine/core/Runtime.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"

namespace content {

engine::GameObject* World::BuildEnvironment() { return Environment::Build(); }

World::Levels World::BuildLevels(LevelManager* manager, uint32_t seed) {
  Levels out;
  out.seed = seed;
  for (engine::GameObject* level : LevelTemplates::Build()) out.levels.emplace_back(level);
  if (manager) manager->levels = out.levels;
  return out;
}

engine::GameObject& World::FillLevel(const Levels& levels, int currentLevel) {
  engine::GameObject& level = *levels.levels.at(static_cast<size_t>(LevelTemplates::TemplateIndex(currentLevel)));
  // One build scope: the zone templates are switched off before anything in them wakes.
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.BeginBuild();
  LevelTemplates::Fill(level, currentLevel, levels.seed);
  runtime.EndBuild();
  return level;
}

PlayerController* World::BuildWave(const engine::Vector3& position) {
  PlayerController* wave = WaveVisuals::Build(position);
  // Every zone's buildings stand within the same width: a wave steered to the side, however big,
  // still has them under it.
  wave->laneHalfWidth = parts::kCityHalfWidth;
  return wave;
}

void World::AddEffects(Pool& pool) { Effects::AddTo(pool); }

void World::BuildConfetti(Confettis& confettis) { Effects::BuildConfetti(confettis); }

engine::GameObject* World::BuildFeedback() {
  engine::GameObject* o = engine::GameObject::Create("World Feedback");
  o->AddComponent<BreakEffects>();
  return o;
}

}  // namespace content
