// The game's music and its sound toggle in a headless game, mixed on the frame clock: the loop
// starts on the title screen in its calm stem, turns to the driving one in play, and the toggle
// beside the vibrations mutes everything and is kept in the settings store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/AutoplayDriver.h"
#include "content/Music.h"
#include "content/MusicPlayer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/PlayerController.h"
#include "tests/app/GameStart.h"
#include "tests/data/TempSettings.h"
#include "ui/SoundButton.h"

namespace {

float OutputRms() {
  std::vector<float> samples(4096);
  EXPECT_TRUE(engine::AudioMixer::GetOutputData(samples.data(), 4096, 0));
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / 4096));
}

class GameSound : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    dataPath_ = engine::Application::PersistentDataPath();
    engine::Application::SetPersistentDataPath(testing::TempDir());
  }
  void TearDown() override {
    engine::SceneManager::Clear();
    host.reset();
    engine::Application::SetPersistentDataPath(dataPath_);
  }
  void Start() {
    app::Options options;
    options.headless = true;
    std::string error;
    host = StartGame(runtime, options, &error);
    ASSERT_TRUE(host) << error;
  }
  void Run(int frames, content::AutoplayDriver* driver = nullptr) {
    for (int i = 0; i < frames; ++i) {
      if (driver) driver->BeforeFrame(1.0f / 60);
      runtime.Step(1.0f / 60);
    }
  }
  static void ExpectMood(content::Music::Stem mood) {
    for (int stem = 0; stem < content::Music::kStemCount; ++stem) {
      EXPECT_EQ(engine::AudioMixer::MusicGain(stem), stem == mood ? content::MusicPlayer::kLevel : 0.0f) << stem;
    }
  }

  TempSettings settings;
  engine::Runtime runtime;
  std::unique_ptr<app::EngineHost> host;

 private:
  std::string dataPath_;
};

TEST_F(GameSound, TheMusicIsCalmOnTheTitleAndDrivesInPlay) {
  Start();
  Run(120);
  ASSERT_TRUE(engine::AudioMixer::IsMusicPlaying());
  ExpectMood(content::Music::kCalm);
  EXPECT_GT(OutputRms(), 0.01f) << "the title screen has music";
  EXPECT_FALSE(engine::AudioMixer::IsMuted()) << "a first launch has sound";

  content::AutoplayDriver driver;
  for (int i = 0; i < 600 && !(PlayerController::Instance.Get() && PlayerController::Instance->canMove); ++i) {
    Run(1, &driver);
  }
  ASSERT_TRUE(PlayerController::Instance->canMove) << "the level never started";
  Run(2);
  ExpectMood(PlayerController::Instance->isInRushMode ? content::Music::kLifted : content::Music::kDriving);
  EXPECT_EQ(content::MusicPlayer::MoodOf(true, true), content::Music::kLifted);
}

TEST_F(GameSound, TheSoundToggleMutesEverythingAndIsStored) {
  engine::Settings::SetInt(SoundButton::kSettingKey, 0);
  Start();
  Run(60);
  EXPECT_TRUE(engine::AudioMixer::IsMuted()) << "the stored setting applies from the start";
  EXPECT_EQ(OutputRms(), 0.0f);

  engine::GameObject* box = runtime.FindGameObject("SoundButton");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->transform().Find("Icon"), nullptr);
  engine::GameObject* icon = &box->transform().Find("Icon")->gameObject();
  auto* toggle = icon->GetComponent<SoundButton>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->image->sprite, toggle->offSprite);
  icon->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(engine::AudioMixer::IsMuted());
  EXPECT_EQ(toggle->image->sprite, toggle->onSprite);
  EXPECT_EQ(engine::Settings::GetInt(SoundButton::kSettingKey, -1), 1) << "written to the store at once";
  Run(60);
  EXPECT_GT(OutputRms(), 0.01f);

  icon->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(engine::AudioMixer::IsMuted());
  EXPECT_EQ(engine::Settings::GetInt(SoundButton::kSettingKey, -1), 0);
}

}  // namespace
