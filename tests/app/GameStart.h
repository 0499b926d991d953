#pragma once

#include <memory>
#include <string>

#include "app/EngineHost.h"
#include "app/Options.h"
#include "content/Content.h"
#include "engine/core/Engine.h"

// The game as the executable starts it, inside the test's process: the engine modules for
// `options`, then the game scene loaded. Null, with `error` saying why, when the modules fail.
inline std::unique_ptr<app::EngineHost> StartGame(engine::Runtime& runtime, const app::Options& options,
                                                  std::string* error) {
  std::unique_ptr<app::EngineHost> host = app::EngineHost::Create(runtime, options, error);
  if (!host) return nullptr;
  engine::SceneManager::Clear();
  content::RegisterScenes();
  engine::SceneManager::LoadSceneNow(0);
  return host;
}
