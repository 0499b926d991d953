/*
 * Tests what the game manager does across launches, scene reloads and level ends, and how confetti
 * is placed and played on a win. Each Launch replaces the runtime, reopens the settings and loads
 * scene 0, while the data assets live for the whole process. Tests therefore set the values they
 * depend on, or compute expectations from the current ones. Results are read in three places: the
 * live data values, the settings store and the progression events kept by the analytics bridge.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "../data/TempSettings.h"
#include "data/DataBankProxy.h"
#include "data/Extensions.h"
#include "data/IntScriptableData.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/Confettis.h"
#include "game/GameManager.h"
#include "game/TestEndTrigger.h"
#include "meta/IncrementalDataInt.h"
#include "services/ToviHub.h"

namespace {

// With UseNameAsKey the name doubles as the storage key, so "MoneyAmount" here meets the key the
// tests read from the settings. The registry entry and the returned pointer share one asset.
std::shared_ptr<IntScriptableData> IntAsset(const std::string& name, int seed) {
  auto asset = std::make_shared<IntScriptableData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  engine::Resources::Register("Data/" + name, asset);
  return asset;
}

// The data assets of a game scene, made once per process like the engine's resources.
struct Assets {
  std::shared_ptr<IntScriptableData> level, money, coins, vibrations, coinStep, coinValue;
  std::shared_ptr<IncrementalDataInt> coinRecord;

  // Built on the first call and kept until the process ends, so each launch gets the same objects
  // along with whatever values earlier tests left in them.
  static Assets& Get() {
    static Assets assets;
    return assets;
  }

 private:
  Assets() {
    // Seeds that differ from every stored value, so a seed that lands after a binding shows.
    level = IntAsset("CurrentLevel", 5);
    money = IntAsset("MoneyAmount", 777);
    coins = IntAsset("CoinsInLevel", 0);
    vibrations = IntAsset("UsingVibrations", 1);
    coinStep = IntAsset("gf.CoinStep", 0);
    coinValue = IntAsset("gf.CoinValue", 0);
    // The coin value comes out as base plus step times increment, 1 + 2 * step: step 0 gives 1 and
    // step 3 gives 7.
    coinRecord = std::make_shared<IncrementalDataInt>();
    coinRecord->name = "Coin";
    coinRecord->baseValue = 1;
    coinRecord->isStepAdd = true;
    coinRecord->valueStepAdd = 2;
    coinRecord->currentStep = coinStep.get();
    coinRecord->value = coinValue.get();
  }
};

// Heard values of a key, with what the settings store held at that moment.
struct MoneyWatcher : engine::Component {
  // Parallel lists: entry i of the second is what the store held when entry i of the first was
  // announced. The fallback -100 marks a missing key and can't be mistaken for the transient -1.
  std::vector<int> heard, storedAtThatTime;
  void OnMoney(int v) {
    heard.push_back(v);
    storedAtThatTime.push_back(engine::Settings::GetInt("MoneyAmount", -100));
  }
};

// One launch of the game: a runtime, the settings file, the analytics folder and the game scene.
class GameFlow : public ::testing::Test {
 protected:
  // Only registers the scene; nothing is built until a test calls Launch, so a test can prepare
  // the store first.
  void SetUp() override {
    engine::Application::SetPersistentDataPath(settings_.Dir().string());
    engine::SceneManager::Register(0, "Game", [] {
      Assets& a = Assets::Get();
      engine::GameObject::Create("DataBankProxy")->AddComponent<DataBankProxy>();
      auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      manager->coinValue = a.coinRecord.get();
      engine::GameObject::Create("End")->AddComponent<TestEndTrigger>();
    });
    engine::Haptics::ResetCounts();
  }
  void TearDown() override {
    // The bridge outlives the fixture, so it is closed while the path still leads to this test's
    // folder and the next test doesn't go on with its events.
    ToviHub::Instance().Bridge().Close();
    engine::Application::SetPersistentDataPath(".");
  }

  // The old runtime goes before the settings are reopened, so no component of the previous launch
  // is alive when the new one reads them.
  void Launch() {
    runtime_.reset();
    settings_.Relaunch();
    runtime_ = std::make_unique<engine::Runtime>();
    engine::SceneManager::LoadSceneNow(0);
  }
  // Looked up on each call because a launch or reload replaces the manager. Don't keep the
  // reference across either, and call Launch first.
  GameManager& Manager() { return *Singleton<GameManager>::Instance(); }
  // Returns the events of all levels so far, so the caller has to look at the end of the list for
  // the latest.
  std::vector<ProgressionEvent> Events() { return ToviHub::Instance().Bridge().StoredProgressionEvents(); }

  // Declared before the runtime, so the runtime is destroyed first and the folder outlives the
  // scene.
  TempSettings settings_;
  std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(GameFlow, FirstLaunchSeedsThenLaterLaunchesKeepTheStoredValues) {
  Launch();
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 10);
  EXPECT_EQ(Extensions::Get(Datakeys::UsingVibrations), 1);
  EXPECT_EQ(Extensions::Get(Datakeys::CurrentLevel), 0);
  EXPECT_EQ(engine::Settings::GetInt("FirstEverSet"), 1);
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), 10);
  EXPECT_EQ(engine::Settings::GetInt("UsingVibrations"), 1);
  EXPECT_EQ(engine::Settings::GetInt("CurrentLevel", -1), 0);
  ASSERT_TRUE(GameManager::playerStats);
  // The flag in the stats is still off although the stored vibration setting is 1; the two are
  // separate values.
  EXPECT_FALSE(GameManager::playerStats->areVibrationsOn);

  // Second launch with money 0 and the vibrations off: no reseeding.
  Extensions::Set(Datakeys::MoneyAmount, 0);
  Extensions::Set(Datakeys::UsingVibrations, 0);
  Extensions::Set(Datakeys::CurrentLevel, 3);
  Launch();
  // A stored 0 has to count as a value. If it were taken for a missing key, the money would be
  // seeded to 10 again.
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 0);
  EXPECT_EQ(Extensions::Get(Datakeys::UsingVibrations), 0);
  EXPECT_EQ(Extensions::Get(Datakeys::CurrentLevel), 3);

  // A store that lost its keys is a first launch again.
  engine::Settings::DeleteAll();
  Launch();
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 10);
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), 10);
}

TEST_F(GameFlow, BindingAnnouncesMinusOneThenTheLoadedValueWithoutStoringMinusOne) {
  Launch();
  Extensions::Set(Datakeys::MoneyAmount, 25);
  auto* watcher = engine::GameObject::Create("watcher")->AddComponent<MoneyWatcher>();
  // The watcher has to survive the reload, since the announcements under test come from the new
  // scene's binding.
  engine::DontDestroyOnLoad(watcher->gameObject());
  // Registered after the write of 25, so that change isn't in the list and both entries stem from
  // the reload.
  DataProvider<int>::RegisterOnValueChange("MoneyAmount", {watcher, &MoneyWatcher::OnMoney});
  // A weak pointer, because a shared copy would itself keep the old stats alive and expired()
  // could never become true.
  const std::weak_ptr<PlayerStats> before = GameManager::playerStats;

  Manager().ReloadLevel();
  runtime_->Step(1.0f / 60);  // the load happens at the end of the frame
  EXPECT_TRUE(before.expired());
  EXPECT_TRUE(GameManager::playerStats);
  EXPECT_EQ(watcher->heard, (std::vector<int>{-1, 25}));
  // The settings store never held the transient -1.
  EXPECT_EQ(watcher->storedAtThatTime, (std::vector<int>{25, 25}));
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 25);
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), 25);
}

// A component that finishes its set-up one frame after it starts, as the level and the HUD do.
struct DelayedSetUp : engine::Component {
  bool done = false;
  // The first step runs Start, which suspends at NextFrame; the second step resumes it and sets
  // done.
  void Start() override { StartCoroutine(SetUp()); }
  engine::Coroutine SetUp() {
    co_await engine::NextFrame();
    done = true;
  }
};

TEST_F(GameFlow, OneFrameLaterFiresOnceAfterTheOtherDelayedSetUps) {
  Launch();
  // Created after the manager, so its set-up resumes after the manager's wait.
  auto* late = engine::GameObject::Create("late")->AddComponent<DelayedSetUp>();
  std::vector<bool> lateDoneWhenFired;
  // Records the state of the other set-up at each firing, so the list shows both the order and the
  // number of firings.
  Manager()._oneFrameLater.AddListener([&] { lateDoneWhenFired.push_back(late->done); });
  EXPECT_TRUE(lateDoneWhenFired.empty());
  runtime_->Step(1.0f / 60);
  EXPECT_TRUE(lateDoneWhenFired.empty()) << "the first frame runs Start; the delayed set-ups wait for the next";
  runtime_->Step(1.0f / 60);
  EXPECT_EQ(lateDoneWhenFired, std::vector<bool>{true});
  // One more frame, to show that the event doesn't fire again.
  runtime_->Step(1.0f / 60);
  EXPECT_EQ(lateDoneWhenFired.size(), 1u);
}

TEST_F(GameFlow, LevelStartAndEndReportProgressAndCreditCoins) {
  Launch();
  struct Case {
    int level;
    int money;
    int coins;
    bool vibrations;
    const char* text;
    int moneyAfter;
  };
  // Levels count from 0 but are reported from 1, so 41 becomes "42". INT_MAX has to become
  // "2147483648", which an int can't hold, so the addition needs a wider type. Money grows by the
  // level's coins: 10 + 7 = 17.
  const Case cases[] = {
      {0, 10, 0, true, "1", 10},
      {41, 10, 7, false, "42", 17},
      {INT_MAX, 5, 0, false, "2147483648", 5},
      {6, INT_MAX - 2, 7, false, "7", INT_MAX},  // saturates instead of wrapping negative
      {2, 0, 3, true, "3", 3},
  };
  size_t expectedEvents = 0;
  int expectedPulses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Extensions::Set(Datakeys::CurrentLevel, c.level);
    Extensions::Set(Datakeys::MoneyAmount, c.money);
    Extensions::Set(Datakeys::CoinsInLevel, c.coins);
    // Set directly in the stats, since that flag decides whether the level end gives a pulse.
    GameManager::playerStats->areVibrationsOn = c.vibrations;
    Manager().OnLevelStart();
    Manager().OnLevelEnd();
    // Events and pulses pile up over the cases, so the totals run along: a start and an end add
    // two events, and a pulse comes only with vibrations on, which makes 2 pulses after all five
    // cases.
    expectedEvents += 2;
    expectedPulses += c.vibrations ? 1 : 0;

    EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), c.moneyAfter);
    EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), c.moneyAfter);
    EXPECT_EQ(Extensions::Get(Datakeys::CoinsInLevel), c.coins);  // not cleared here
    EXPECT_EQ(Extensions::Get(Datakeys::CurrentLevel), c.level);  // not advanced by code
    const auto events = Events();
    ASSERT_EQ(events.size(), expectedEvents);
    EXPECT_EQ(events[expectedEvents - 2].status, ProgressionStatus::Start);
    EXPECT_EQ(events[expectedEvents - 2].progression, c.text);
    EXPECT_EQ(events[expectedEvents - 1].status, ProgressionStatus::Complete);
    EXPECT_EQ(events[expectedEvents - 1].progression, c.text);
    EXPECT_EQ(events[expectedEvents - 1].score, 0);
    EXPECT_EQ(engine::Haptics::PulseCount(engine::HapticPulse::Failure), expectedPulses);
  }
  // No guard: a second end in the same level credits again.
  Manager().OnLevelEnd();
  // The last case left 3 money and its 3 coins uncleared, so the repeated end makes 3 + 3 = 6.
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 6);
}

TEST_F(GameFlow, CoinValueIsReadLiveFromTheRecord) {
  Launch();
  Assets& a = Assets::Get();
  a.coinRecord->Initialize();
  // Computed from the current step instead of a fixed number, because the step asset is shared by
  // the process and needn't be 0 here.
  EXPECT_EQ(Manager().GetCoinValue(), 1 + 2 * a.coinStep->Value());
  a.coinValue->SetValue(3);  // overruled by the step, like any foreign write
  a.coinRecord->IncreaseStep();
  EXPECT_EQ(Manager().GetCoinValue(), 1 + 2 * a.coinStep->Value());

  // A missing record has to raise an error and not pass as a coin value of 0.
  Manager().coinValue = nullptr;
  EXPECT_THROW(Manager().GetCoinValue(), engine::MissingReferenceError);
}

TEST(ConfettisTest, PlacedUnderTheWaveAtGroundHeightAndPlayed) {
  engine::Runtime runtime;
  runtime.BeginBuild();  // as a scene: the systems are configured before they wake
  auto* wave = engine::GameObject::Create("Wave");
  // The height of 12 is there to be dropped: the holder must take x 4 and z 30 from the wave but
  // end at y 0.
  wave->transform().SetPosition({4, 12, 30});
  auto* holder = engine::GameObject::Create("Confetti");
  auto* confettis = holder->AddComponent<Confettis>();
  confettis->wave = &wave->transform();
  for (int i = 0; i < 2; ++i) {
    auto* child = engine::GameObject::Create("burst", &holder->transform());
    auto* system = child->AddComponent<engine::ParticleSystem>();
    // Keeps the bursts silent after waking, so the check before OnWinning can find them stopped.
    system->playOnAwake = false;
    confettis->confettis.emplace_back(system);
  }
  runtime.EndBuild();
  runtime.Step(1.0f / 60);
  EXPECT_FALSE(confettis->confettis[0]->IsPlaying());
  confettis->OnWinning();
  EXPECT_EQ(holder->transform().GetPosition(), engine::Vector3(4, 0, 30));
  for (const auto& system : confettis->confettis) EXPECT_TRUE(system->IsPlaying());
}

}  // namespace
