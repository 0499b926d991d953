// The autoplay driver's styles in a played level: idle never steers (the wave keeps to its line),
// random does, from its own seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/AutoplayDriver.h"
#include "engine/core/Engine.h"
#include "game/PlayerController.h"
#include "tests/app/GameStart.h"
#include "tests/data/TempSettings.h"

namespace {

// The furthest the wave strays sideways over ten seconds of a level played in `style`.
float LargestSideways(content::AutoplayStyle style, uint64_t seed) {
  TempSettings settings;
  const std::string dataPath = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(testing::TempDir());
  engine::Runtime runtime;
  app::Options options;
  options.headless = true;
  std::string error;
  std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
  EXPECT_TRUE(host) << error;
  content::AutoplayDriver driver(style, seed);
  float largest = 0;
  int played = 0;
  for (int frame = 0; frame < 1200 && host; ++frame) {
    driver.BeforeFrame(1.0f / 60);
    runtime.Step(1.0f / 60);
    const PlayerController* wave = PlayerController::Instance.Get();
    if (!wave || !wave->canMove) continue;
    ++played;
    largest = std::max(largest, std::abs(wave->transform().GetPosition().x));
  }
  EXPECT_GT(played, 300) << "the driver started the level";
  engine::SceneManager::Clear();
  host.reset();
  engine::Application::SetPersistentDataPath(dataPath);
  return largest;
}

TEST(AutoplayStyle, IdleNeverSteersAndRandomDoes) {
  engine::Log::SetEcho(false);
  EXPECT_LT(LargestSideways(content::AutoplayStyle::Idle, 1), 0.01f);
  EXPECT_GT(LargestSideways(content::AutoplayStyle::Random, 1), 1.0f);
}

}  // namespace
