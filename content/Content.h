#pragma once

// The authored game: registers every scene with the engine's scene manager.
namespace content {

void RegisterScenes();

// Scene builders, each in its own file.
void BuildGameScene();

}  // namespace content
