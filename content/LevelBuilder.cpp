#include "content/LevelBuilder.h"

#include "content/Environment.h"
#include "content/LevelTemplates.h"
#include "data/Extensions.h"
#include "engine/fracture/FractureBase.h"

namespace content {

void LevelBuilder::Start() {
  if (levels.levels.empty()) return;
  const int currentLevel = Extensions::Get(Datakeys::CurrentLevel);
  World::FillLevel(levels, currentLevel);
  engine::FractureBase::ReservePools();
  Environment::ApplyTheme(LevelTemplates::DesignOf(currentLevel).zones[0]);
  if (engine::Text* text = specialText.Get()) {
    const char* line = LevelTemplates::SpecialLine(currentLevel);
    text->SetText(line ? line : "");
  }
}

}  // namespace content
