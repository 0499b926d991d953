// The game's moving trigger volumes in a played level: the fragmenter ahead of the wave and the
// deactivator behind it are told about world objects (which they act on) and about nothing else.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/EngineHost.h"
#include "content/AutoplayDriver.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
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

}  // namespace
