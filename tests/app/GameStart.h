#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/EngineHost.h"
#include "app/Options.h"
#include "content/Content.h"
#include "data/DataBankSaver.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"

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

// A saved game in a fresh data folder, for a game started in this process: the level to play
// (CurrentLevel, one below the number players see), the money and the saver's table of integer
// steps (for example {"SizeStep":20}). The folder and the store go again with it.
class SavedGame {
 public:
  SavedGame(int currentLevel, int money, const std::string& savedSteps = "{}") {
    engine::Log::SetEcho(false);
    if (!mkdtemp(folder_)) throw std::runtime_error("no temporary data folder");
    dataPath_ = engine::Application::PersistentDataPath();
    engine::Application::SetPersistentDataPath(folder_);
    engine::Settings::DeleteAll();
    engine::Settings::SetInt("FirstEverSet", 1);
    engine::Settings::SetInt("CurrentLevel", currentLevel);
    engine::Settings::SetInt("MoneyAmount", money);
    engine::Settings::SetInt("UsingVibrations", 1);
    engine::Settings::SetString("DB_System.Int32_List", savedSteps);
    DataBankSaver<int>::Forget();  // read the saved steps anew, as a launch does
  }
  ~SavedGame() {
    engine::SceneManager::Clear();
    engine::Settings::DeleteAll();
    DataBankSaver<int>::Forget();
    std::filesystem::remove_all(folder_);
    engine::Application::SetPersistentDataPath(dataPath_);
  }
  SavedGame(const SavedGame&) = delete;
  SavedGame& operator=(const SavedGame&) = delete;

 private:
  char folder_[40] = "/tmp/tidebreak-saved-XXXXXX";
  std::string dataPath_;
};

// The game started in this process on a saved game, stepped by hand at 60 frames a second, with
// taps pushed into the platform's event queue as a finger's.
class GameOnSave {
  SavedGame saved_;  // first in, last out: the data folder outlives the game

 public:
  GameOnSave(int currentLevel, int money, const std::string& savedSteps) : saved_(currentLevel, money, savedSteps) {}
  ~GameOnSave() {
    engine::SceneManager::Clear();
    host.reset();
  }
  bool Start(const app::Options& options, std::string* error) {
    host = StartGame(runtime, options, error);
    return host != nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(1.0f / 60);
  }
  void Tap(engine::Vector2 at) {
    engine::Input::InjectPointerMove(at);
    engine::Input::InjectPointerDown(at);
    Frames(1);
    engine::Input::InjectPointerUp(at);
    Frames(1);
  }

  engine::Runtime runtime;
  std::unique_ptr<app::EngineHost> host;
};
