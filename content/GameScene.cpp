#include "content/Content.h"

#include "engine/core/GameObject.h"

namespace content {

// The game scene (build index 0).
void BuildGameScene() { engine::GameObject::Create("Main Camera"); }

}  // namespace content
