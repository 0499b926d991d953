#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "../data/TempSettings.h"
#include "data/DataBankSaver.h"
#include "data/EventProvider.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "meta/DummyRewardVideoService.h"
#include "meta/IncreaseUpgradeStepPriceStrategy.h"
#include "meta/IncrementalDataEvent.h"
#include "meta/IncrementalDataInt.h"
#include "meta/IncrementalParams.h"
#include "meta/UIIncrementalButton.h"
#include "meta/UIIncrementalPanel.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// The name doubles as the key under which the value is stored and saved, so name, key switch and
// seed are set before Load runs. Two assets of the same name would share one stored value.
std::shared_ptr<IntScriptableData> IntAsset(const std::string& name, int seed) {
  auto asset = std::make_shared<IntScriptableData>();
  asset->name = name;
  asset->UseNameAsKey = true;
  asset->m_editorValue = seed;
  asset->Load();
  return asset;
}

// An integer record with its own step and value assets: value 10 + 5 per step, price 200 at step
// 0 and rising (200, 400, 610, ...).
struct Record {
  // The record holds plain pointers to these two assets, so they have to live as long as it does;
  // keeping the three together in one Record ensures that.
  std::shared_ptr<IntScriptableData> step, value;
  std::shared_ptr<IncrementalDataInt> record = std::make_shared<IncrementalDataInt>();

  Record(const std::string& name, int basePrice) {
    step = IntAsset(name + "Step", 0);
    value = IntAsset(name + "Value", 0);
    record->name = name;
    record->displayName = name;
    record->currentStep = step.get();
    record->value = value.get();
    record->baseValue = 10;
    record->isStepAdd = true;
    record->valueStepAdd = 5;
    record->basePrice = basePrice;
    record->_priceStrategy = std::make_shared<IncreaseUpgradeStepPriceStrategy>();
    record->placement.placementList = placements().get();
    // The index is taken before the name is appended, so it points at the entry about to be added:
    // with two names in the list it is 2, and push_back then fills slot 2. In the opposite order
    // it would point past the end, where a placement reads as an empty string.
    record->placement.placementIndex = static_cast<int>(placements()->list.size());
    placements()->list.push_back(name + "_rv");
  }

  // One list serves the records of all fixtures and grows for the whole run, so a record's index
  // depends on the tests that ran before it. The names stay distinct because they start with the
  // fixture's prefix.
  static std::shared_ptr<AdPlacementList>& placements() {
    static auto list = std::make_shared<AdPlacementList>();
    return list;
  }
};

GameObject* UiObject(const std::string& name, engine::Transform* parent) {
  return GameObject::CreateWith<RectTransform>(name, parent);
}

engine::Text* Label(const std::string& name, engine::Transform* parent) {
  return UiObject(name, parent)->AddComponent<engine::Text>();
}

// A scene with the money, an upgrade panel and its button template. Every fixture uses key names
// of its own, as the keyed store is process-wide.
class UpgradePanel : public testing::Test {
 protected:
  UpgradePanel() {
    static int instances = 0;
    prefix = "up" + std::to_string(++instances) + ".";
    money = IntAsset(prefix + "Money", 0);
    bought = std::make_shared<IncrementalDataEvent>();
    bought->name = prefix + "OnUpgradeBought";
    boughtListener = Delegate<IncrementalDataBase*>::Make(
        nullptr, &boughtListener, [this](IncrementalDataBase* r) { boughtRecords.push_back(r); });
    bought->AddOnInvoked(boughtListener);
    withRv = std::make_shared<IncrementalDataEvent>();
    withRv->name = prefix + "OnUpgradedWithRv";
    rvListener = Delegate<IncrementalDataBase*>::Make(nullptr, &rvListener,
                                                      [this](IncrementalDataBase* r) { rvRecords.push_back(r); });
    withRv->AddOnInvoked(rvListener);
    params = std::make_shared<IncrementalParams>();

    // The template sits under an inactive holder, so it never wakes up itself.
    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    GameObject* shape = UiObject("UpgradeButton", &templates->transform());
    button = shape->AddComponent<engine::Button>();
    prefab = shape->AddComponent<UIIncrementalButton>();
    prefab->button = button;
    prefab->incrementalName = Label("Name", &shape->transform());
    prefab->incrementalIcon = UiObject("Icon", &shape->transform())->AddComponent<engine::Image>();
    prefab->incrementalValue = Label("Value", &shape->transform());
    prefab->incrementalNextIncrease = Label("Next", &shape->transform());
    prefab->coinsPanel = UiObject("Coins", &shape->transform());
    prefab->incrementalPrice = Label("Price", &prefab->coinsPanel->transform());
    prefab->freeRvPanel = UiObject("FreeRv", &shape->transform());
    prefab->freeUpgradePanel = UiObject("Free", &shape->transform());
    prefab->maxPanel = UiObject("Max", &shape->transform());
    prefab->_rewardedVideoService = std::make_unique<DummyRewardVideoService>();
    prefab->money = money.get();
    prefab->onIncrementalBought = bought.get();
    prefab->onIncrementalUpgradedWithRv = withRv.get();
  }

  ~UpgradePanel() override {
    bought->RemoveOnInvoked(boughtListener);
    withRv->RemoveOnInvoked(rvListener);
  }

  // The returned reference stays valid while further records are added: the vector holds unique
  // pointers, so growing it moves the pointers and not the Record objects. The tests rely on this
  // when they keep the first record and add a second.
  Record& AddRecord(const std::string& name, int basePrice) {
    records.push_back(std::make_unique<Record>(prefix + name, basePrice));
    params->incrementalValues.emplace_back(records.back()->record.get());
    return *records.back();
  }

  // Creates the panel and runs the frames its first build waits for.
  UIIncrementalPanel* MakePanel() {
    runtime.BeginBuild();  // as a scene builds: references are set before Awake
    GameObject* object = UiObject("UpgradePanel", nullptr);
    GameObject* list = UiObject("Buttons", &object->transform());
    auto* panel = object->AddComponent<UIIncrementalPanel>();
    panel->incrementalParams = params.get();
    panel->buttonPrefab = prefab;
    panel->root = &list->transform();
    // The listener is added before EndBuild, ahead of the first build, so that build is counted
    // and readyCount is 1 when MakePanel returns.
    panel->onPanelReady.AddListener([this] { ++readyCount; });
    runtime.EndBuild();
    // The panel must still be empty after the first step; the second step makes the buttons. A
    // caller that looked after one frame would find none.
    runtime.Step(1 / 60.f);
    EXPECT_TRUE(panel->Buttons.empty()) << "built before the rest of the scene had its first frame";
    runtime.Step(1 / 60.f);
    return panel;
  }

  static std::string PriceText(const UIIncrementalButton& b) { return b.incrementalPrice->GetText(); }
  static bool Interactable(const UIIncrementalButton& b) { return b.button->interactable; }

  engine::Runtime runtime;
  std::string prefix;
  std::shared_ptr<IntScriptableData> money;
  std::shared_ptr<IncrementalDataEvent> bought, withRv;
  std::shared_ptr<IncrementalParams> params;
  std::vector<std::unique_ptr<Record>> records;
  engine::Button* button = nullptr;
  UIIncrementalButton* prefab = nullptr;
  // Paid steps are logged in the first list and rewarded steps in the second. The tests use the
  // pair to tell how a step was obtained, as a step taken in free mode must leave the first list
  // empty.
  std::vector<IncrementalDataBase*> boughtRecords, rvRecords;
  Delegate<IncrementalDataBase*> boughtListener, rvListener;
  int readyCount = 0;
};

TEST_F(UpgradePanel, AffordabilityFollowsTheMoneyWithoutARebuild) {
  Record& size = AddRecord("Size", 200);
  // One below the price of 200, so that the single unit added later decides: having exactly the
  // price is enough to buy.
  money->SetValue(199);
  UIIncrementalPanel* panel = MakePanel();
  ASSERT_EQ(panel->Buttons.size(), 1u);
  EXPECT_EQ(readyCount, 1);
  UIIncrementalButton& b = *panel->Buttons[0];
  EXPECT_EQ(b.Incremental(), size.record.get());
  EXPECT_EQ(b.incrementalName->GetText(), prefix + "Size");
  EXPECT_EQ(PriceText(b), "200");
  EXPECT_EQ(b.incrementalValue->GetText(), "10");
  EXPECT_EQ(b.incrementalNextIncrease->GetText(), "+5");
  EXPECT_FALSE(b.CanBuy());
  EXPECT_FALSE(Interactable(b));
  EXPECT_TRUE(b.coinsPanel->activeSelf());
  EXPECT_FALSE(b.freeRvPanel->activeSelf());
  EXPECT_FALSE(b.freeUpgradePanel->activeSelf());

  // Pressing an unaffordable button buys nothing.
  b.button->Press();
  // This call goes past the engine button and its interactable flag, so the handler has to refuse
  // on its own.
  b.OnButtonClick();
  EXPECT_EQ(size.step->Value(), 0);
  EXPECT_EQ(money->Value(), 199);

  money->SetValue(200);
  EXPECT_TRUE(Interactable(b));
  // The same address as before shows that the money change updated the existing button and did not
  // build a new one.
  EXPECT_EQ(panel->Buttons[0].Get(), &b);
  money->SetValue(199);
  EXPECT_FALSE(Interactable(b));
}

TEST_F(UpgradePanel, BuyingPaysTakesAStepAndRefreshesEveryButton) {
  Record& size = AddRecord("Size", 200);
  Record& speed = AddRecord("Speed", 100);
  money->SetValue(250);
  UIIncrementalPanel* panel = MakePanel();
  ASSERT_EQ(panel->Buttons.size(), 2u);
  UIIncrementalButton& first = *panel->Buttons[0];
  UIIncrementalButton& second = *panel->Buttons[1];
  EXPECT_EQ(second.Incremental(), speed.record.get());
  EXPECT_TRUE(Interactable(first));
  EXPECT_TRUE(Interactable(second));

  first.button->Press();
  // 250 - 200 leaves 50. The first button now asks 400 for its next step and shows 10 + 5 = 15;
  // the second still asks 100, which 50 no longer covers, so it turns off without having been
  // touched.
  EXPECT_EQ(money->Value(), 50);
  EXPECT_EQ(size.step->Value(), 1);
  EXPECT_EQ(PriceText(first), "400");
  EXPECT_EQ(first.incrementalValue->GetText(), "15");
  EXPECT_EQ(boughtRecords, std::vector<IncrementalDataBase*>{size.record.get()});
  // The other button follows the new money.
  EXPECT_FALSE(Interactable(first));
  EXPECT_FALSE(Interactable(second));
  EXPECT_EQ(PriceText(second), "100");
  EXPECT_EQ(speed.step->Value(), 0);
}

TEST_F(UpgradePanel, AnUnavailableRecordGetsItsButtonAtTheNextRefresh) {
  auto level = IntAsset(prefix + "Level", 2);
  AddRecord("Size", 10);
  Record& coins = AddRecord("Coins", 10);
  // Level 2 is below the required 3, so the middle record gets no button and the second button
  // belongs to the third record.
  coins.record->currentLevel = level.get();
  coins.record->availabilityLevel = 3;
  AddRecord("Speed", 10);
  UIIncrementalPanel* panel = MakePanel();
  ASSERT_EQ(panel->Buttons.size(), 2u);
  EXPECT_EQ(panel->Buttons[1]->Incremental(), records[2]->record.get());

  level->SetValue(3);
  EXPECT_EQ(panel->Buttons.size(), 2u);  // nothing rebuilds by itself
  // The Ref can be asked after the object is destroyed and then gives null, where a plain pointer
  // would dangle.
  const engine::Ref<UIIncrementalButton> old = panel->Buttons[0];
  panel->Refresh();
  ASSERT_EQ(panel->Buttons.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(panel->Buttons[i]->Incremental(), records[i]->record.get());
  // Refresh rebuilds within the call and announces it again, so the count is 1 from the first
  // build plus 1.
  EXPECT_EQ(readyCount, 2);
  runtime.Step(1 / 60.f);
  EXPECT_FALSE(old.Get());  // the old buttons are gone by the end of the frame
  // Counted after the step because the replaced buttons may stay under the root until the frame
  // ends, although the Buttons list has held just the three new ones since Refresh returned.
  EXPECT_EQ(panel->root->Children().size(), 3u);
}

TEST_F(UpgradePanel, FreeModeAndForcedDisabling) {
  Record& size = AddRecord("Size", 200);
  UIIncrementalPanel* panel = MakePanel();
  UIIncrementalButton& b = *panel->Buttons[0];
  std::vector<bool> freeChanges;
  b.onFreeChanged.AddListener([&](bool v) { freeChanges.push_back(v); });
  EXPECT_FALSE(Interactable(b));

  b.SetIsFree(true);
  EXPECT_TRUE(Interactable(b));
  EXPECT_TRUE(b.freeUpgradePanel->activeSelf());
  // The money is 0, so both presses succeed through free mode alone. They take the step from 0 to
  // 2, where the price is 610, without charging anything or raising the bought event.
  b.button->Press();
  b.button->Press();
  EXPECT_EQ(size.step->Value(), 2);
  EXPECT_EQ(money->Value(), 0);
  EXPECT_TRUE(boughtRecords.empty());
  EXPECT_TRUE(b.IsFree());  // free mode stays on
  EXPECT_EQ(PriceText(b), "610");

  b.SetForceDisabled(true);
  EXPECT_FALSE(Interactable(b));
  b.button->Press();
  EXPECT_EQ(size.step->Value(), 2);
  // The money now covers 610 many times over, which leaves the forced disabling as the one reason
  // for the button to stay off. It outranks free mode and money alike.
  money->SetValue(100000);
  EXPECT_FALSE(Interactable(b));
  b.SetForceDisabled(false);
  b.SetIsFree(false);
  // Free mode is off again, so it is the 100000 from above that enables the button. Setting the
  // money while disabled was not lost.
  EXPECT_TRUE(Interactable(b));
  EXPECT_FALSE(b.freeUpgradePanel->activeSelf());
  // Two entries for two changes of free mode: forced disabling in between must not raise this
  // event.
  EXPECT_EQ(freeChanges, (std::vector<bool>{true, false}));
}

// At its ceiling a card shows "MAX" instead of a price and takes no press: not to buy, not free,
// not through a video.
TEST_F(UpgradePanel, AtTheCeilingTheCardShowsMaxAndTakesNoPress) {
  Record& size = AddRecord("Size", 200);
  size.record->maxStep = 1;
  money->SetValue(10000);
  UIIncrementalPanel* panel = MakePanel();
  UIIncrementalButton& b = *panel->Buttons[0];
  EXPECT_FALSE(b.maxPanel->activeSelf());
  b.button->Press();
  EXPECT_EQ(size.step->Value(), 1);
  EXPECT_EQ(money->Value(), 9800);
  EXPECT_TRUE(b.maxPanel->activeSelf());
  EXPECT_FALSE(b.coinsPanel->activeSelf());
  EXPECT_FALSE(Interactable(b));
  EXPECT_FALSE(b.CanBuy());
  EXPECT_EQ(b.incrementalValue->GetText(), "15");
  EXPECT_EQ(b.incrementalNextIncrease->GetText(), "");

  b.SetIsFree(true);
  EXPECT_FALSE(Interactable(b));
  EXPECT_FALSE(b.freeUpgradePanel->activeSelf());
  b.OnButtonClick();
  b._rewardedVideoService->ShowRewardedVideo(b.Placement());
  EXPECT_EQ(size.step->Value(), 1);
  EXPECT_EQ(money->Value(), 9800);
  EXPECT_TRUE(rvRecords.empty());
}

// The price shows whether the player can pay it.
TEST_F(UpgradePanel, AnUnaffordablePriceLooksDisabled) {
  AddRecord("Size", 200);
  money->SetValue(199);
  prefab->coinsPanelImage = prefab->coinsPanel->AddComponent<engine::Image>();
  UIIncrementalPanel* panel = MakePanel();
  UIIncrementalButton& b = *panel->Buttons[0];
  EXPECT_EQ(b.incrementalPrice->color, b.unaffordablePriceColor);
  EXPECT_EQ(b.coinsPanelImage->color, b.unaffordablePanelColor);
  money->SetValue(200);
  EXPECT_EQ(b.incrementalPrice->color, b.affordablePriceColor);
  EXPECT_EQ(b.coinsPanelImage->color, b.affordablePanelColor);
}

TEST_F(UpgradePanel, AButtonWithoutARecordIsInert) {
  money->SetValue(1000);
  GameObject* parent = GameObject::CreateWith<RectTransform>("Scene");
  // The clone gets an active parent and so wakes up, unlike the template, but nobody hands it a
  // record.
  UIIncrementalButton* b = engine::Instantiate(*prefab, &parent->transform());
  runtime.Step(1 / 60.f);
  EXPECT_FALSE(Interactable(*b));
  EXPECT_FALSE(b->coinsPanel->activeSelf());
  EXPECT_FALSE(b->freeUpgradePanel->activeSelf());
  EXPECT_EQ(b->Placement(), "");
  b->SetIsFree(true);
  EXPECT_FALSE(Interactable(*b));
  b->OnButtonClick();
  // The dummy service rewards this request at once with an empty placement, which equals the
  // button's own empty Placement(). Equal names alone must therefore not grant a step: there is no
  // record to raise.
  b->_rewardedVideoService->ShowRewardedVideo("");
  EXPECT_TRUE(rvRecords.empty());
  EXPECT_EQ(money->Value(), 1000);
}

TEST_F(UpgradePanel, ARewardForTheButtonsPlacementGrantsAFreeStep) {
  Record& size = AddRecord("Size", 200);
  Record& speed = AddRecord("Speed", 200);
  UIIncrementalPanel* panel = MakePanel();
  UIIncrementalButton& sizeButton = *panel->Buttons[0];
  UIIncrementalButton& speedButton = *panel->Buttons[1];
  EXPECT_EQ(sizeButton.Placement(), prefix + "Size_rv");
  // Every button owns its own service; the template's has no subscribers.
  IRewardedVideoService* service = sizeButton._rewardedVideoService.get();
  ASSERT_NE(service, nullptr);
  EXPECT_NE(service, speedButton._rewardedVideoService.get());
  EXPECT_NE(service, prefab->_rewardedVideoService.get());
  EXPECT_TRUE(prefab->_rewardedVideoService->OnRewardedVideoAdRewarded().Empty());

  // Only an exactly equal placement name counts.
  for (const std::string& other : {prefix + "Speed_rv", prefix + "size_rv", prefix + "Size_rv ", std::string()}) {
    service->OnRewardedVideoAdRewarded().Raise(other, 1, other);
  }
  EXPECT_EQ(size.step->Value(), 0);
  EXPECT_EQ(speed.step->Value(), 0);  // the speed button listens to its own service only

  // The reward and placement names may differ; only the placement is compared.
  service->OnRewardedVideoAdRewarded().Raise("anything", 7, prefix + "Size_rv");
  EXPECT_TRUE(service->ShowRewardedVideo(prefix + "Size_rv"));
  EXPECT_EQ(size.step->Value(), 2);
  EXPECT_EQ(money->Value(), 0);
  EXPECT_EQ(rvRecords, (std::vector<IncrementalDataBase*>{size.record.get(), size.record.get()}));
  EXPECT_TRUE(boughtRecords.empty());
  EXPECT_EQ(PriceText(sizeButton), "610");

  // A destroyed button leaves the money and record notifications (its service dies with it).
  const size_t moneyListeners = EventProvider<int>::CountFor(prefix + "Money");
  const size_t recordListeners = IncrementalDataBase::IncrementalUpdated.Count();
  engine::Destroy(&sizeButton.gameObject());
  runtime.Step(1 / 60.f);
  EXPECT_EQ(EventProvider<int>::CountFor(prefix + "Money"), moneyListeners - 1);
  EXPECT_EQ(IncrementalDataBase::IncrementalUpdated.Count(), recordListeners - 1);
}

TEST_F(UpgradePanel, APurchaseSurvivesARelaunch) {
  TempSettings settings;
  Record& size = AddRecord("Size", 200);
  // 300 pays the 200 for the first step, which is the value expected in the saved table.
  money->SetValue(300);
  UIIncrementalPanel* panel = MakePanel();
  panel->Buttons[0]->button->Press();
  EXPECT_EQ(size.step->Value(), 1);

  // Quitting saves the steps and lets the saver read the file afresh at its next registration.
  engine::Application::NotifyQuit();
  // The process goes on after the simulated quit, so the request is cleared before the second
  // launch is played through.
  engine::Application::ClearQuitRequest();
  settings.Relaunch();
  const auto saved = nlohmann::json::parse(engine::Settings::GetString("DB_System.Int32_List"));
  // The fallback of -1 keeps a missing entry apart from a saved 0.
  EXPECT_EQ(saved.value(prefix + "SizeStep", -1), 1);

  // The next launch seeds the step at 0; the panel's creation restores the saved step.
  size.step->SetValue(0);
  size.value->SetValue(0);
  UIIncrementalPanel* again = MakePanel();
  EXPECT_EQ(size.step->Value(), 1);
  // One record means one button, so back() is that button. Its texts follow from the restored step
  // 1: 10 + 5 = 15, and a price of 400.
  EXPECT_EQ(again->Buttons.back()->incrementalValue->GetText(), "15");
  EXPECT_EQ(PriceText(*again->Buttons.back()), "400");
}

// The money a purchase takes and the step it buys are two writes (the money's binding and the saved
// steps). A game killed between them, here a child process that exits right after the money was
// written, leaves the file with neither: the money is never spent on a step that is lost.
TEST_F(UpgradePanel, APurchaseKilledBetweenItsTwoWritesKeepsNeither) {
  TempSettings settings;
  Record& size = AddRecord("Size", 200);
  const std::string moneyKey = prefix + "Money", stepKey = prefix + "SizeStep";
  engine::Settings::SetInt(moneyKey, 300);
  engine::Settings::SetInt(stepKey, 0);
  money->SetValue(300);
  UIIncrementalPanel* panel = MakePanel();
  const pid_t child = fork();
  if (child == 0) {
    static const char bindingTag = 0, killTag = 0;
    // The game's bindings: the money written as it changes, the step as it changes.
    money->AddOnValueChange(
        Delegate<int>::Make(nullptr, &bindingTag, [&](int v) { engine::Settings::SetInt(moneyKey, v); }));
    size.step->AddOnValueChange(
        Delegate<int>::Make(nullptr, &bindingTag, [&](int v) { engine::Settings::SetInt(stepKey, v); }));
    // Killed once the money is written, before the step is.
    money->AddOnValueChange(Delegate<int>::Make(nullptr, &killTag, [](int) { _exit(0); }));
    panel->Buttons[0]->button->Press();
    _exit(3);  // the kill point was never reached
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  settings.Relaunch();
  EXPECT_EQ(engine::Settings::GetInt(moneyKey, -1), 300) << "the money was spent";
  EXPECT_EQ(engine::Settings::GetInt(stepKey, -1), 0);

  // Not killed, the purchase keeps both.
  static const char tag = 0;
  money->AddOnValueChange(Delegate<int>::Make(nullptr, &tag, [&](int v) { engine::Settings::SetInt(moneyKey, v); }));
  size.step->AddOnValueChange(Delegate<int>::Make(nullptr, &tag, [&](int v) { engine::Settings::SetInt(stepKey, v); }));
  panel->Buttons[0]->button->Press();
  settings.Relaunch();
  EXPECT_EQ(engine::Settings::GetInt(moneyKey, -1), 100);
  EXPECT_EQ(engine::Settings::GetInt(stepKey, -1), 1);
  money->RemoveOnValueChange(Delegate<int>::Make(nullptr, &tag, [](int) {}));
  size.step->RemoveOnValueChange(Delegate<int>::Make(nullptr, &tag, [](int) {}));
}

TEST(RewardVideoService, RewardsEveryRequestAtOnce) {
  DummyRewardVideoService service;
  EXPECT_TRUE(service.IsRewardedVideoAdAvailable());
  EXPECT_FALSE(service.IsRewardedVideoAdShowing());
  EXPECT_EQ(service.CurrentRewardedVideoAdPlacement(), "");

  // The subscribers are added as plain function pointers (the + before each lambda), which cannot
  // capture, so they reach the log and the service through static pointers set by this test.
  static std::vector<std::string>* journal = nullptr;
  std::vector<std::string> log;
  journal = &log;
  static DummyRewardVideoService* watched = nullptr;
  watched = &service;
  service.OnRewardedVideoAdRewarded().Add(+[](const std::string& reward, int amount, const std::string& placement) {
    // The current placement is read inside the callback to prove it is set before the reward is
    // raised.
    journal->push_back(reward + "," + std::to_string(amount) + "," + placement +
                       " current=" + watched->CurrentRewardedVideoAdPlacement());
  });
  service.OnRewardedVideoAdSuggested().Add(
      +[](const std::string& placement) { journal->push_back("suggested " + placement); });
  const auto never = [](const std::string& placement) { journal->push_back("unexpected " + placement); };
  for (auto* event :
       {&service.OnRewardedVideoAdStarted(), &service.OnRewardedVideoAdOpened(), &service.OnRewardedVideoAdClicked(),
        &service.OnRewardedVideoAdClosed(), &service.OnRewardedVideoAdShowFailed()}) {
    event->Add(+never);
  }
  service.OnRewardedVideoAdShowingChanged().Add(+[](bool) { journal->push_back("unexpected showing"); });
  service.OnRewardedVideoAvailabilityChanged().Add(+[](bool) { journal->push_back("unexpected availability"); });

  EXPECT_TRUE(service.ShowRewardedVideo("X"));
  log.push_back("returned");
  service.InformAdVideoSuggested("Y");
  EXPECT_EQ(service.CurrentRewardedVideoAdPlacement(), "X");
  // The order of entries is the point: the reward arrives before ShowRewardedVideo returns.
  // Suggesting Y is announced but leaves the current placement at X.
  EXPECT_EQ(log, (std::vector<std::string>{"X,1,X current=X", "returned", "suggested Y"}));

  // A copy keeps the placement but none of the subscribers.
  auto copy = service.Clone();
  EXPECT_EQ(copy->CurrentRewardedVideoAdPlacement(), "X");
  EXPECT_TRUE(copy->OnRewardedVideoAdRewarded().Empty());
  EXPECT_TRUE(copy->ShowRewardedVideo("Z"));
  // The log still has three entries, so the copy's reward for Z reached none of the original's
  // subscribers.
  EXPECT_EQ(log.size(), 3u);
}

TEST(UpgradeButtonText, PricesAreGroupedByThousands) {
  const std::tuple<int, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {12345, "12,345"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
  };
  // INT_MIN is the delicate case, as its magnitude does not fit an int and negating it as one
  // would overflow. -999 checks that the minus sign does not count as a digit, which would give
  // "-,999".
  for (const auto& [price, text] : cases) EXPECT_EQ(UIIncrementalButton::FormatPrice(price), text) << price;
}

}  // namespace
