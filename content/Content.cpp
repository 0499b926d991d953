#include "content/Content.h"

#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() { engine::SceneManager::Register(0, "Game", &BuildGameScene); }

}  // namespace content
