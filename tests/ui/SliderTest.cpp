/*
 * Steps small simulated worlds frame by frame and checks what the progress bar, the vibration
 * toggle and the size indicator show. Each test builds its objects in code, assigns the public
 * references the components expect, then runs frames so that start and update code acts on them.
 * The progress bar and the vibration toggle set themselves up one frame late, so their tests run
 * two frames before checking the result. Positions are picked so that the expected values can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../data/TempSettings.h"
#include "../game/WaveFixture.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTexture.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/PlayerStats.h"
#include "game/Zone.h"
#include "ui/ProgressionSlider.h"
#include "ui/SizeSlider.h"
#include "ui/VibrationButton.h"

namespace {

using wavetest::ExpectNear;
using wavetest::WaveWorld;

engine::Slider* MakeSlider(const char* name) {
  return engine::GameObject::CreateWith<engine::RectTransform>(name)->AddComponent<engine::Slider>();
}

// A zone root at `z` whose golden building stands 50 further on.
Zone& MakeZone(const char* name, float z, bool active) {
  engine::GameObject* root = engine::GameObject::Create(name);
  // Switched off before Zone is added, so an inactive template never has the component on an
  // active object.
  if (!active) root->SetActive(false);
  root->transform().SetPosition({0, 0, z});
  engine::GameObject* golden = engine::GameObject::Create("golden", &root->transform());
  // Local to the root, so a zone at 10 has its building at 60 and one at 100 has it at 150.
  golden->transform().SetLocalPosition({0, 0, 50});
  auto* zone = root->AddComponent<Zone>();
  zone->goldenBuilding = &golden->transform();
  return *zone;
}

// Holds a wave world with one level and one progress bar. The raw pointers don't own their
// objects; tests use them to read state after each frame.
class ProgressBarTest : public testing::Test {
 protected:
  ProgressBarTest() {
    // A level in the scene with golden buildings at 60 and 150, spawning zones like the first.
    engine::GameObject* levelObject = engine::GameObject::Create("Level");
    // Kept inactive until both zone lists are filled, so the level first becomes active with its
    // zones in place.
    levelObject->SetActive(false);
    level = levelObject->AddComponent<Level>();
    level->currentInGameZones = {&MakeZone("zone0", 10, true).transform(), &MakeZone("zone1", 100, true).transform()};
    level->zones = {&MakeZone("template", 0, false).transform()};
    levelObject->SetActive(true);

    bar = MakeSlider("Progress");
    progress = engine::GameObject::Create("ProgressionSlider")->AddComponent<ProgressionSlider>();
    progress->slider = bar;
    // Level with the first zone's root, which makes the first stretch run from 10 to 60.
    world.waveObject->transform().SetPosition({0, 0, 10});
  }
  // Moves the wave first and then runs one frame, so the bar's update already sees the new z.
  void WaveAt(float z) {
    world.waveObject->transform().SetPosition({0, 0, z});
    world.Run(1);
  }

  WaveWorld world;
  Level* level = nullptr;
  engine::Slider* bar = nullptr;
  ProgressionSlider* progress = nullptr;
};

TEST_F(ProgressBarTest, RunsFromGoldenBuildingToGoldenBuildingAndAsksForTheNextWhenPassed) {
  // The first frame starts the component, whose coroutine then waits; the second resumes it, takes
  // the controller and sets the range.
  world.Run(1);
  EXPECT_FALSE(progress->playerController) << "nothing before the first frame is over";
  world.Run(1);
  EXPECT_FLOAT_EQ(progress->startPosition, 10);
  EXPECT_FLOAT_EQ(progress->endPosition, 60);
  EXPECT_FLOAT_EQ(bar->GetMinValue(), 10);
  EXPECT_FLOAT_EQ(bar->GetMaxValue(), 60);

  WaveAt(35);
  EXPECT_FLOAT_EQ(progress->targetValue, 35);
  // (35 - 10) / (60 - 10) = 0.5.
  EXPECT_FLOAT_EQ(bar->GetNormalizedValue(), 0.5f);
  EXPECT_EQ(level->currentInGameZones.size(), 2u);

  WaveAt(60);  // reached: the next stretch starts here, in the same frame
  EXPECT_FLOAT_EQ(progress->startPosition, 60);
  EXPECT_FLOAT_EQ(progress->endPosition, 150);
  EXPECT_FLOAT_EQ(bar->GetMinValue(), 60);
  EXPECT_FLOAT_EQ(bar->GetMaxValue(), 150);
  ASSERT_EQ(level->currentInGameZones.size(), 3u) << "asking for the last zone's building spawned one";
  // 150 beyond the last zone's root at 100, which puts the new building at 300.
  EXPECT_FLOAT_EQ(level->currentInGameZones[2]->GetPosition().z, 250);
}

// Each update looks up at most one building. The jump to 320 passes 60 and fetches 150; the next
// two frames fetch 300 and then 450. That makes four lookups with the one from setup, and 450 is
// the first end ahead of the wave.
TEST_F(ProgressBarTest, ABuildingBehindTheWaveStartsAnotherStretchTheNextFrame) {
  world.Run(2);
  WaveAt(320);  // beyond 150, and beyond the spawned zone's building at 300
  EXPECT_FLOAT_EQ(progress->startPosition, 320);
  EXPECT_FLOAT_EQ(progress->endPosition, 150);
  world.Run(1);
  EXPECT_FLOAT_EQ(progress->endPosition, 300);
  world.Run(1);
  EXPECT_FLOAT_EQ(progress->endPosition, 450) << "one level call per frame, each spawning one zone";
  EXPECT_EQ(level->currentZone, 4);
  world.Run(1);
  EXPECT_FLOAT_EQ(progress->endPosition, 450) << "ahead again: the stretch holds";
}

TEST(VibrationButtonTest, MirrorsTheStoredSettingAndFlipsAllThreeTogether) {
  TempSettings settings;
  engine::Runtime runtime;
  // Needed before the button's setup runs, because it throws when there are no player stats.
  GameManager::playerStats = PlayerStats::Create();
  Extensions::Set(Datakeys::UsingVibrations, 1);  // the first-launch default
  // Starts opposite to the stored 1, so the later check proves that setup applied the setting.
  engine::Haptics::SetEnabled(false);
  auto on = std::make_shared<engine::UiTexture>(1, 1);
  auto off = std::make_shared<engine::UiTexture>(1, 1);

  engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Vibrations");
  auto* image = object->AddComponent<engine::Image>();
  auto* button = object->AddComponent<engine::Button>();
  auto* toggle = object->AddComponent<VibrationButton>();
  toggle->onSprite = on;
  toggle->offSprite = off;
  toggle->image = image;

  runtime.Step(1.0f / 60);
  EXPECT_FALSE(engine::Haptics::IsEnabled()) << "applied one frame after start";
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(engine::Haptics::IsEnabled());
  EXPECT_TRUE(GameManager::playerStats->areVibrationsOn);
  EXPECT_EQ(image->sprite, on);

  struct Press {
    bool on;
    int stored;
  };
  // Each press flips the state left by the one before: on to off, then back to on.
  for (const Press p : {Press{false, 0}, Press{true, 1}}) {
    button->onClick.Invoke();
    EXPECT_EQ(engine::Haptics::IsEnabled(), p.on);
    EXPECT_EQ(GameManager::playerStats->areVibrationsOn, p.on);
    EXPECT_EQ(image->sprite, p.on ? on : off);
    EXPECT_EQ(Extensions::Get(Datakeys::UsingVibrations), p.stored);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::Settings::GetInt("UsingVibrations", -1), p.stored) << "written to the store at once";
  }
  // The stats are static, so they are released here rather than left for the next test.
  GameManager::playerStats.reset();
}

TEST(SizeSliderTest, StartsByModeHiddenAndCanFollowAnOwner) {
  for (const bool water : {true, false}) {
    SCOPED_TRACE(water);
    WaveWorld world({water});
    engine::Slider* bar = MakeSlider("Size");
    auto* indicator = engine::GameObject::Create("SizeSlider")->AddComponent<SizeSlider>();
    indicator->slider = bar;
    world.Run(1);
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 1);
    EXPECT_FLOAT_EQ(bar->GetValue(), water ? 0 : 1);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    indicator->Appear();
    EXPECT_TRUE(bar->gameObject().activeSelf());
  }

  WaveWorld world;
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform().SetPosition({0, 20, -40});
  engine::Slider* bar = MakeSlider("Size");
  auto* fill = engine::GameObject::CreateWith<engine::RectTransform>("Fill")->AddComponent<engine::Image>();
  auto* indicator = engine::GameObject::Create("SizeSlider")->AddComponent<SizeSlider>();
  indicator->slider = bar;
  indicator->fillImage = fill;
  world.Run(1);
  struct Case {
    float share;
    engine::Color colour;
  };
  // 0.25 and 0.66 sit exactly on the limits and must still get the lower colour.
  for (const Case c :
       {Case{0.2f, engine::Color::Red()}, Case{0.25f, engine::Color::Red()}, Case{0.5f, engine::Color::Yellow()},
        Case{0.66f, engine::Color::Yellow()}, Case{0.9f, engine::Color::White()}}) {
    indicator->UpdateValue(c.share, 40);
    EXPECT_FLOAT_EQ(bar->GetValue(), c.share);
    EXPECT_EQ(fill->color, c.colour) << c.share;
  }
  world.waveObject->transform().SetPosition({3, 0, 12});
  indicator->Init(&world.waveObject->transform(), 40);
  // The size 60 replaces the 40 given to Init, so the height is 3.5 + 6.5 * 0.6 = 7.4 and the
  // scale 1.6. The bar is still hidden from start, but the indicator is on its own object and
  // keeps following.
  indicator->UpdateValue(0.4f, 60);
  world.Run(1);
  engine::Transform& t = indicator->transform();
  ExpectNear(t.GetPosition(), {3, 3.5f + 6.5f * 0.6f, 12});
  ExpectNear(t.GetLocalScale(), engine::Vector3(1.6f));
  const engine::Vector3 toCamera = glm::normalize(engine::Vector3(0, 20, -40) - t.GetPosition());
  EXPECT_GT(glm::dot(t.Forward(), toCamera), 0.999f) << "it faces the main camera";
}

}  // namespace
