#include "content/LevelBuilder.h"

#include "content/Environment.h"
#include "content/LevelTemplates.h"
#include "data/Extensions.h"

namespace content {

void LevelBuilder::Start() {
  if (levels.levels.empty()) return;
  const int currentLevel = Extensions::Get(Datakeys::CurrentLevel);
  World::FillLevel(levels, currentLevel);
  Environment::ApplyTheme(LevelTemplates::DesignOf(currentLevel).zones[0]);
}

}  // namespace content
