// The ads gate: switches, strict minimum intervals on unscaled time, the pause around ads, one gate
// per process, and its four console switches.
#include <gtest/gtest.h>

#include <vector>

#include "console/core/DebugConsole.h"
#include "console/core/ReflectionCore.h"
#include "console/core/ToviConsoleEvents.h"
#include "engine/core/Engine.h"
#include "meta/AdsManager.h"
#include "meta/MetaDebuggables.h"

namespace {

// Teardown resets the time scale and clears the registered scenes because both are static and
// outlive the fixture: a test that stopped between an ad opening and closing would leave later
// tests at scale 0.
class AdsManagerTest : public testing::Test {
 protected:
  ~AdsManagerTest() override {
    engine::Time::SetTimeScale(1);
    engine::SceneManager::Clear();
  }
  // The three values have to be set between BeginBuild and EndBuild, because the gate uses the
  // delay while waking: a delay of 60 overwrites the interstitial minimum at that moment. Set
  // after EndBuild, it would come too late.
  AdsManager* Make(float minRewarded = 0, float minInterstitial = 0, float delay = 0) {
    runtime.BeginBuild();  // authored values are in place when it wakes
    auto* gate = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    gate->minTimeBetweenRewarded = minRewarded;
    gate->minTimeBetweenInterstitials = minInterstitial;
    gate->interstitialAdsDelayFromAwake = delay;
    runtime.EndBuild();
    return gate;
  }
  // Advances unscaled time by whole half seconds, so the sums stay exact.
  void Wait(float seconds) {
    // A wait that is not a multiple of 0.5 is rounded up: Wait(0.7) runs two steps and advances 1
    // s.
    for (float t = 0; t < seconds; t += 0.5f) runtime.Step(0.5f);
  }

  engine::Runtime runtime;
};

TEST_F(AdsManagerTest, RewardedVideosAreMoreThanTheMinimumApart) {
  AdsManager* gate = Make(30);
  EXPECT_TRUE(gate->TryShowRewardVideo("x"));  // the first is allowed at once
  Wait(10);
  EXPECT_FALSE(gate->TryShowRewardVideo("x"));
  Wait(20);  // exactly 30 s after the first: not more than the minimum
  EXPECT_FALSE(gate->CanDisplayRewarded());
  Wait(1);
  // At 31 s this passes only if the refusal at 10 s left the recorded start alone; counted from
  // there, just 21 s would have gone by.
  EXPECT_TRUE(gate->TryShowRewardVideo("x"));
  EXPECT_FALSE(gate->CanDisplayRewarded());
}

TEST_F(AdsManagerTest, IntervalsRunOnUnscaledTime) {
  AdsManager* gate = Make(0, 30);
  EXPECT_TRUE(gate->TryShowInterstitial("x"));
  gate->OnInterstitialAdOpened();
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  // Scaled time gains nothing at scale 0, so a gate on that clock would still refuse the
  // interstitial after the ad closes.
  Wait(31);  // the game is paused, the clock of the gate is not
  gate->OnInterstitialAdClosed();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(gate->CanDisplayInterstitial());
  gate->OnRewardedVideoAdStarted("p");
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  gate->OnRewardedVideoAdClosed("p");
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(AdsManagerTest, SwitchesGateEveryKindAndAFailedTryRecordsNothing) {
  AdsManager* gate = Make(30, 30);
  gate->AdsEnabled = false;
  EXPECT_FALSE(gate->CanDisplayInterstitial());
  EXPECT_FALSE(gate->CanDisplayRewarded());
  EXPECT_FALSE(gate->CanDisplayBanner());
  EXPECT_FALSE(gate->TryShowInterstitial("x"));
  EXPECT_FALSE(gate->TryShowRewardVideo("x"));
  gate->AdsEnabled = true;
  // Both kinds have a 30 s minimum and no time has passed, so a start recorded by the refused
  // tries above would make these two fail.
  EXPECT_TRUE(gate->TryShowInterstitial("x"));
  EXPECT_TRUE(gate->TryShowRewardVideo("x"));

  gate->BannersEnabled = false;
  EXPECT_FALSE(gate->LoadBanner(engine::Color::White()));
  gate->BannersEnabled = true;
  EXPECT_TRUE(gate->LoadBanner(engine::Color::Clear()));  // the colour never matters
  gate->RewardedEnabled = false;
  Wait(31);
  EXPECT_FALSE(gate->CanDisplayRewarded());
  EXPECT_TRUE(gate->CanDisplayInterstitial());
  gate->InterstitialEnabled = false;
  EXPECT_FALSE(gate->CanDisplayInterstitial());
}

TEST_F(AdsManagerTest, TheDelayFromCreationReplacesTheInterstitialInterval) {
  AdsManager* gate = Make(0, 20, 60);
  EXPECT_EQ(gate->minTimeBetweenInterstitials, 60);
  EXPECT_TRUE(gate->TryShowInterstitial("x"));
  // 30 s is past the authored 20 but short of the 60 taken from the delay; the next wait brings
  // the sum to 61. The delay does not hold back the first try, which is granted at time 0.
  Wait(30);
  EXPECT_FALSE(gate->CanDisplayInterstitial());
  Wait(31);
  EXPECT_TRUE(gate->CanDisplayInterstitial());
}

TEST_F(AdsManagerTest, SceneLoadsLeaveOneGateAndOneSubscription) {
  engine::SceneManager::Clear();
  engine::SceneManager::Register(0, "WithGate", [] { engine::GameObject::Create("Gate")->AddComponent<AdsManager>(); });
  // The event is static and may already have other subscribers, so the counts below are compared
  // with this starting value.
  const size_t before = ToviConsoleEvents::OnModuleVisibilityChanged.SubscriberCount();
  for (int load = 0; load < 3; ++load) {
    engine::SceneManager::LoadSceneNow(0);
    runtime.Step(1.0f / 60);
  }
  std::vector<AdsManager*> gates;
  runtime.FindObjectsOfType(gates);
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(AdsManager::Instance(), gates[0]);
  // Three loads create three gates, yet one subscription remains: a surplus gate must not stay
  // subscribed.
  EXPECT_EQ(ToviConsoleEvents::OnModuleVisibilityChanged.SubscriberCount(), before + 1);

  engine::DestroyImmediate(&gates[0]->gameObject());
  EXPECT_EQ(ToviConsoleEvents::OnModuleVisibilityChanged.SubscriberCount(), before);
}

TEST_F(AdsManagerTest, TheFourSwitchesAreConsoleItemsInGroupAds) {
  DebugConsole::ClearForTests();
  ReflectionCore::LoadDebuggableData({MetaDebuggables()});
  const DebugGroup* ads = DebugConsole::Groups().Find("Ads");
  ASSERT_NE(ads, nullptr);
  std::vector<std::string> names;
  for (const auto& [name, meta] : *ads) {
    names.push_back(name);
    EXPECT_EQ(meta.propertyType, std::type_index(typeid(bool)));
    EXPECT_EQ(meta.targetType, std::type_index(typeid(AdsManager)));
    EXPECT_FALSE(meta.isStatic);
    EXPECT_FALSE(meta.IsReadOnly());
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"InterstitialEnabled", "RewardedEnabled", "BannersEnabled", "AdsEnabled"}));

  AdsManager* gate = Make();
  // The console writes to the instance passed as the target. Turning AdsEnabled off blocks
  // banners, while BannersEnabled itself keeps reading true.
  DebugConsole::Set<bool>("Ads", "AdsEnabled", false, gate);
  EXPECT_FALSE(gate->CanDisplayBanner());
  EXPECT_FALSE(DebugConsole::Get<bool>("Ads", "AdsEnabled", gate));
  EXPECT_TRUE(DebugConsole::Get<bool>("Ads", "BannersEnabled", gate));
  DebugConsole::ClearForTests();
}

}  // namespace
