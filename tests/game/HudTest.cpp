// The HUD: money count-up and coin pop, combo display, end screen, and its money subscription.
#include <gtest/gtest.h>

#include "ContactScene.h"
#include "data/EventProvider.h"

using namespace engine;

namespace {
class Hud : public ContactScene {
 protected:
  GameManager* Flow() { return Singleton<GameManager>::Instance(); }
  // Coins worth 2 each, credited and popped.
  void Earn(int coins) { Flow()->EarnCoins(coins); }
  bool CountingUp() { return Runtime::Current().Scheduler().IsRunning(hud->coinUpdateCoroutine); }
  // Every money display shows `text`.
  void ExpectShown(const std::string& text, const std::string& when) {
    EXPECT_EQ(MoneyText(0), text) << when;
    EXPECT_EQ(MoneyText(1), text) << when;
  }
};
}  // namespace

TEST_F(Hud, StartsShowingTheMoneyAndFollowsItsChangesAtOnce) {
  Load();
  EXPECT_EQ(hud->startCoins, 100);
  EXPECT_EQ(hud->coinVisualValue, 100);
  ExpectShown("100", "at start");
  EXPECT_EQ(hud->comboTextHolder->GetLocalScale(), Vector3(0));
  Extensions::Set(Datakeys::MoneyAmount, 250);
  ExpectShown("250", "after a change");
  EXPECT_EQ(hud->coinVisualValue, 250);
}

// After a purchase on the title screen the level's coins count up from the money left, not from
// the money before the purchase.
TEST_F(Hud, AfterAPurchaseTheCountUpStartsFromTheMoneyShown) {
  Load();
  Extensions::Set(Datakeys::MoneyAmount, 58);  // an upgrade for 42
  ExpectShown("58", "after the purchase");
  Flow()->OnLevelStart();
  Earn(3);
  ExpectShown("59", "with the first pop");
  for (int shown = 60; shown <= 64; ++shown) {
    Steps(1);
    ExpectShown(std::to_string(shown), "climbing");
  }
}

// The level end banks the level's coins into the money: the displays reach that total and no
// more, and a building that breaks behind the end screen pays nothing and shows nothing.
TEST_F(Hud, AfterTheLevelEndsNothingIsShownThatIsNotCredited) {
  Load();
  Earn(3);  // 106 to come; 101 shown
  Steps(2);
  ExpectShown("103", "climbing");
  Flow()->OnLevelEnd();
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 106);
  Coin* pop = hud->currentCoin.Get();
  ASSERT_NE(pop, nullptr);
  Earn(5);
  GameObject* late = Building({30, 0, 0}, 4);
  Break(*late);
  EXPECT_TRUE(late->GetComponent<Destroyable>()->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 6);
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 106);
  EXPECT_EQ(pop->valueText->GetText(), "+6");
  Steps(20);
  ExpectShown("106", "after the level end");
  Steps(120);
  EXPECT_FALSE(CountingUp());
  ExpectShown("106", "once settled");

  // On the next title screen the money is shown as it is, without the last level's coins.
  Extensions::Set(Datakeys::MoneyAmount, 90);
  ExpectShown("90", "after a purchase after the level");
}

// Before the level starts (here after a reload, on the next title screen) a building that breaks
// pays nothing and pops nothing: the level start would clear what it paid.
TEST_F(Hud, BeforeTheLevelStartsNothingIsPaidOrShown) {
  Load();
  SceneManager::LoadScene(0);
  Steps(3);
  GameObject* early = Building({30, 0, 0}, 4);
  Break(*early);
  EXPECT_TRUE(early->GetComponent<Destroyable>()->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 0);
  EXPECT_EQ(hud->currentCoin.Get(), nullptr);
  ExpectShown("100", "on the title screen");
}

// Coins that arrive in the settle's last frame are still counted up.
TEST_F(Hud, CoinsPaidInTheLastFrameOfTheSettleAreCountedUp) {
  Load();
  Earn(1);
  Steps(1);
  ExpectShown("102", "at the total");
  Steps(100);  // the whole settle: the count-up ends at the end of the next frame
  ASSERT_TRUE(CountingUp());
  Earn(1);
  Steps(1);
  ExpectShown("103", "climbing again");
  Steps(1);
  ExpectShown("104", "at the new total");
  EXPECT_TRUE(CountingUp());
}

TEST_F(Hud, CountsUpOneUnitPerFrameThenKeepsThePopFor100Frames) {
  Load();
  Earn(3);  // money 100, 6 in the level
  ASSERT_NE(hud->currentCoin.Get(), nullptr);
  Coin* pop = hud->currentCoin.Get();
  EXPECT_TRUE(pop->gameObject().activeSelf());
  EXPECT_EQ(pop->valueText->GetText(), "+6");
  EXPECT_EQ(MoneyText(0), "101");
  EXPECT_TRUE(shaking->IsPlaying());
  for (int shown = 102; shown <= 106; ++shown) {
    Steps(1);
    EXPECT_EQ(MoneyText(0), std::to_string(shown));
    EXPECT_EQ(MoneyText(1), std::to_string(shown));
  }
  Steps(9);
  EXPECT_TRUE(shaking->IsPlaying());  // shakes for ten frames after reaching the total
  Steps(2);
  EXPECT_FALSE(shaking->IsPlaying());
  Steps(89);  // the pop stays for the 100 frames after the one that showed 106
  EXPECT_TRUE(CountingUp());
  EXPECT_EQ(hud->currentCoin.Get(), pop);
  Steps(1);
  EXPECT_FALSE(CountingUp());
  EXPECT_EQ(hud->currentCoin.Get(), nullptr);
  EXPECT_EQ(MoneyText(0), "106");
  Seconds(0.6f);
  EXPECT_FALSE(pop->gameObject().activeSelf());  // back in the pool
}

TEST_F(Hud, CoinsDuringTheSettleClimbAgainAndSettleAnew) {
  Load();
  Earn(3);
  Steps(5 + 50);  // at 106, half-way through the settle
  ASSERT_TRUE(CountingUp());
  Earn(2);  // the pop shows all five coins; the total is now 110
  EXPECT_EQ(hud->currentCoin->valueText->GetText(), "+10");
  for (int shown = 107; shown <= 110; ++shown) {
    Steps(1);
    EXPECT_EQ(MoneyText(0), std::to_string(shown));
  }
  EXPECT_TRUE(shaking->IsPlaying());
  Steps(100);
  EXPECT_TRUE(CountingUp());  // a full settle from 110
  Steps(1);
  EXPECT_FALSE(CountingUp());
  EXPECT_EQ(MoneyText(0), "110");

  // Once hidden, the pop is free again and starts from a fresh label.
  Seconds(0.6f);
  Earn(1);
  ASSERT_NE(hud->currentCoin.Get(), nullptr);
  EXPECT_EQ(hud->currentCoin->valueText->GetText(), "+2");
}

TEST_F(Hud, WithTheInGameInterfaceOffNothingIsPoppedAndTheSectionHides) {
  Load({.displayInGameUI = false});
  Earn(3);
  EXPECT_EQ(hud->currentCoin.Get(), nullptr);
  EXPECT_FALSE(CountingUp());
  Steps(3);
  EXPECT_EQ(MoneyText(0), "100");
  EXPECT_EQ(CoinsInLevel(), 6);  // credited all the same
  hud->DisplayInGameUI();
  EXPECT_FALSE(inGameCoinSection->activeSelf());

  levelManager->displayInGameUI = true;
  inGameCoinSection->SetActive(true);
  hud->DisplayInGameUI();
  EXPECT_TRUE(inGameCoinSection->activeSelf());
}

TEST_F(Hud, ComboTextAndItsPulseGrowWithTheComboUpTo40) {
  Load();
  struct Case {
    int combo;
    const char* text;
    float scale;
  };
  for (Case c :
       {Case{1, "Combo\nx1", 1.01f}, {7, "Combo\nx7", 1.07f}, {40, "Combo\nx40", 1.4f}, {75, "Combo\nx75", 1.4f}}) {
    hud->UpgradeCombo(c.combo);
    EXPECT_EQ(hud->comboText->GetText(), c.text);
    Seconds(0.1f);
    EXPECT_GT(hud->comboTextHolder->GetLocalScale().x, 0.5f);  // on its way, overshooting with out-back
    Seconds(0.12f);
    EXPECT_NEAR(hud->comboTextHolder->GetLocalScale().x, c.scale, 1e-4f) << c.combo;
    EXPECT_NEAR(hud->comboTextHolder->GetLocalScale().z, c.scale, 1e-4f) << c.combo;
  }
  hud->ResetCombo();
  Steps(6);
  EXPECT_NEAR(hud->comboTextHolder->GetLocalScale().x, 1.4f * (1 - 0.12f / 0.3f), 1e-3f);  // linear
  Steps(10);
  EXPECT_EQ(hud->comboTextHolder->GetLocalScale(), Vector3(0));
}

TEST_F(Hud, TheEndScreenShowsTheCoinsWonAndTheDistance) {
  Load();
  struct Case {
    int coins;
    float z;
    const char* won;
    const char* distance;
  };
  for (Case c : {Case{25, 123.9f, "+25", "Distance: 123 ft."},
                 {0, -0.5f, "0", "Distance: 0 ft."},
                 {-3, -7.9f, "-3", "Distance: -7 ft."}}) {
    Extensions::Set(Datakeys::CoinsInLevel, c.coins);
    wave->transform().SetPosition({4, 0, c.z});
    hud->FillVictoryData();
    EXPECT_EQ(hud->coinsWonText->GetText(), c.won);
    EXPECT_EQ(hud->distanceText->GetText(), c.distance);
  }
  for (TweenAnimation* a : winAnimations) EXPECT_FALSE(a->IsPlaying());
  hud->AnimateEndGameUI();
  for (TweenAnimation* a : winAnimations) EXPECT_TRUE(a->IsPlaying());
}

// Money the player holds or wins reads as plain decimal digits on every display (the money pill,
// the end screen's coins won, a coin pop); only the upgrade cards' prices group by thousands.
TEST_F(Hud, MoneyAndCoinsReadAsPlainDigitsOnEveryDisplay) {
  Load();
  Extensions::Set(Datakeys::MoneyAmount, 100000);
  ExpectShown("100000", "on the title screen");
  hud->SetPlayerCoinsMainMenu(34700);
  EXPECT_EQ(MoneyText(0), "34700");
  Extensions::Set(Datakeys::CoinsInLevel, 1234);
  hud->FillVictoryData();
  EXPECT_EQ(hud->coinsWonText->GetText(), "+1234");
  Extensions::Set(Datakeys::MoneyAmount, 0);
  Flow()->OnLevelStart();
  Earn(600);  // worth 1,200 at 2 a coin
  ASSERT_NE(hud->currentCoin.Get(), nullptr);
  EXPECT_EQ(hud->currentCoin->valueText->GetText(), "+1200");
}

TEST_F(Hud, APickedUpCoinAddsToTheShownMoney) {
  Load();
  hud->OnCoinPickedUp(5);
  EXPECT_EQ(hud->coinVisualValue, 105);
  EXPECT_EQ(MoneyText(0), "105");
  EXPECT_EQ(MoneyText(1), "105");
  EXPECT_TRUE(hud->coinAnimation->IsPlaying());
  hud->coinPositionUsed = {3, 5, 3};
  hud->RemoveCoinPositionUsed(3);
  EXPECT_EQ(hud->coinPositionUsed, (std::vector<int>{5, 3}));
  hud->RemoveCoinPositionUsed(9);
  EXPECT_EQ(hud->coinPositionUsed.size(), 2u);
}

TEST_F(Hud, AfterASceneReloadOnlyTheNewHudHearsTheMoney) {
  Load();
  const Delegate<int> oldListener(hud, &UIManager::OnMoneyChanged);
  auto& moneyListeners = EventProvider<int>::SetFor("MoneyAmount");
  ASSERT_TRUE(moneyListeners.Contains(oldListener));
  Ref<UIManager> old = hud;
  Ref<Text> oldDisplay = hud->playerCoinsTexts[0];
  SceneManager::LoadScene(0);
  Steps(3);
  ASSERT_FALSE(old);
  ASSERT_FALSE(oldDisplay);
  ASSERT_TRUE(Ref<UIManager>(hud));  // the reload built a new HUD
  // The old HUD left the store's listeners when it went.
  EXPECT_FALSE(moneyListeners.Contains(oldListener));
  EXPECT_TRUE(moneyListeners.Contains(Delegate<int>(hud, &UIManager::OnMoneyChanged)));
  Extensions::Set(Datakeys::MoneyAmount, 321);
  EXPECT_EQ(MoneyText(0), "321");
}
