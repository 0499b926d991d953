// The game's moving trigger volumes in a played level: the fragmenter ahead of the wave and the
// deactivator behind it are told about world objects (which they act on) and about nothing else,
// and the fragmenter readies whatever a grown wave reaches.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/EngineHost.h"
#include "content/AutoplayDriver.h"
#include "content/Content.h"
#include "data/DataBankSaver.h"
#include "engine/core/Engine.h"
#include "engine/fracture/FractureBase.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Settings.h"
#include "game/PlayerController.h"
#include "tests/app/GameStart.h"

namespace {

// Notes the layer of everything its object's trigger begins to touch (into a set that outlives
// the scene: a level that ends reloads it).
class TouchedLayers : public engine::Component {
 public:
  std::set<int>* layers = nullptr;
  void OnTriggerEnter(engine::Collider& other) override { layers->insert(other.gameObject().layer); }
};

TEST(GameVolumes, TheFragmenterAndTheDeactivatorMeetOnlyWorldObjects) {
  engine::Log::SetEcho(false);
  char folder[] = "/tmp/tidebreak-volumes-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dataPath = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(folder);  // the game's analytics go there
  engine::Runtime runtime;
  app::Options options;
  options.headless = true;
  std::string error;
  std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
  ASSERT_TRUE(host) << error;
  runtime.Step(1.0f / 60);
  std::set<int> seen[2];
  const char* names[2] = {"ProximityFragmenter", "WorldDeactivator"};
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* volume = runtime.FindGameObject(names[i]);
    ASSERT_NE(volume, nullptr) << names[i];
    volume->AddComponent<TouchedLayers>()->layers = &seen[i];
  }
  // Twenty seconds of play: the level starts, the wave rolls through the city and breaks it.
  content::AutoplayDriver driver;
  for (int frame = 0; frame < 1200; ++frame) {
    driver.BeforeFrame(1.0f / 60);
    runtime.Step(1.0f / 60);
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(seen[i].empty()) << names[i] << " met no world object";
    for (int layer : seen[i]) EXPECT_TRUE(layer >= 8 && layer <= 10) << names[i] << " met layer " << layer;
  }
  engine::SceneManager::Clear();
  host.reset();
  std::filesystem::remove_all(folder);
  engine::Application::SetPersistentDataPath(dataPath);
}

// Counts the breakable objects the wave's contact box begins to touch while the wave moves, and
// those among them that were not ready to break (never prepared, so the wave would pass through).
class TouchedBreakables : public engine::Component {
 public:
  int touched = 0;
  std::vector<std::string> unprepared;
  void OnTriggerEnter(engine::Collider& other) override {
    const PlayerController* wave = GetComponent<PlayerController>();
    const engine::FractureBase* fracture = other.gameObject().GetComponent<engine::FractureBase>();
    if (!wave || !wave->canMove || other.gameObject().layer != 8 || !fracture || fracture->IsBroken()) return;
    ++touched;
    if (!fracture->IsPrepared()) unprepared.push_back(other.gameObject().name);
  }
};

// A late player's wave is several times the new player's: at its edges, ahead of it and in a rush,
// what it touches breaks.
TEST(GameVolumes, WhatAGrownWaveTouchesIsReadyToBreak) {
  engine::Log::SetEcho(false);
  char folder[] = "/tmp/tidebreak-grown-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dataPath = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(folder);
  // The in-memory settings store stands for a saved game: level 30, twenty Size steps, no money.
  engine::Settings::DeleteAll();
  engine::Settings::SetInt("FirstEverSet", 1);
  engine::Settings::SetInt("CurrentLevel", 29);
  engine::Settings::SetInt("MoneyAmount", 0);
  engine::Settings::SetString("DB_System.Int32_List", R"({"SizeStep":20})");
  DataBankSaver<int>::Forget();  // read the saved steps anew, as a launch does
  engine::Runtime runtime;
  app::Options options;
  options.headless = true;
  std::string error;
  std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
  ASSERT_TRUE(host) << error;
  runtime.Step(1.0f / 60);
  engine::GameObject* waveObject = runtime.FindGameObject("Wave");
  ASSERT_NE(waveObject, nullptr);
  auto* touches = waveObject->AddComponent<TouchedBreakables>();
  engine::Ref<TouchedBreakables> alive = touches;
  // Fifteen seconds of play, rushes included; a level that ends reloads the scene (and the counter
  // with the wave), so the counts stop there.
  content::AutoplayDriver driver;
  int frame = 0;
  for (; frame < 900 && alive.Get(); ++frame) {
    driver.BeforeFrame(1.0f / 60);
    runtime.Step(1.0f / 60);
  }
  ASSERT_TRUE(alive.Get()) << "the level lasted the fifteen seconds, not " << frame / 60.0f;
  ASSERT_GT(waveObject->GetComponent<PlayerController>()->maxSize, 600) << "the saved Size steps apply";
  EXPECT_GT(alive->touched, 50) << "the wave broke its way through the city";
  EXPECT_TRUE(alive->unprepared.empty()) << alive->unprepared.size() << " of " << alive->touched
                                         << " touched unprepared, the first a "
                                         << (alive->unprepared.empty() ? "" : alive->unprepared.front());
  engine::SceneManager::Clear();
  host.reset();
  engine::Settings::DeleteAll();
  std::filesystem::remove_all(folder);
  engine::Application::SetPersistentDataPath(dataPath);
}

}  // namespace
