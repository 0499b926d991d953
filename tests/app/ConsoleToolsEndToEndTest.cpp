// The console's tools in the running game, driven through the platform's event queue where the
// fault is about input: "Reset All Saved Data" (it asks first, and afterwards the upgrade records,
// their cards, the wave and the money read what a fresh install reads) and the property panel's
// mouse wheel.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/EngineHost.h"
#include "console/core/ModuleLink.h"
#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleModule.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableActionGUI.h"
#include "data/DataBankSaver.h"
#include "data/Extensions.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerController.h"
#include "meta/IncrementalDataBase.h"
#include "meta/IncrementalParams.h"
#include "meta/UIIncrementalButton.h"
#include "meta/UIIncrementalPanel.h"
#include "tests/app/GameStart.h"

namespace {

struct Shown {
  int step = 0;
  int price = 0;
  float waveMaxSize = 0;
  int money = 0;
  std::string cardPrice;
};

class ConsoleTools : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Settings::DeleteAll();  // a fresh install
    options.headless = true;
    std::string error;
    host = StartGame(runtime, options, &error);
    ASSERT_TRUE(host) << error;
    Step(5);
  }
  void TearDown() override {
    engine::SceneManager::Clear();
    engine::Settings::DeleteAll();
    engine::Log::SetEcho(true);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60);
  }
  static IncrementalDataBase* SizeRecord() {
    auto* panel = engine::FindFirstObjectOfType<UIIncrementalPanel>();
    if (!panel || !panel->incrementalParams) return nullptr;
    for (const auto& record : panel->incrementalParams->incrementalValues) {
      if (record && record->DisplayName() == "Size") return record.Get();
    }
    return nullptr;
  }
  static Shown Now() {
    Shown s;
    IncrementalDataBase* size = SizeRecord();
    s.step = size ? size->CurrentStep() : -1;
    s.price = size ? size->Price() : -1;
    s.waveMaxSize = PlayerController::Instance ? PlayerController::Instance->maxSize : -1;
    s.money = Extensions::Get(Datakeys::MoneyAmount);
    if (auto* panel = engine::FindFirstObjectOfType<UIIncrementalPanel>()) {
      for (const auto& b : panel->Buttons) {
        if (b && b->incrementalName && b->incrementalName->GetText() == "Size" && b->incrementalPrice) {
          s.cardPrice = b->incrementalPrice->GetText();
        }
      }
    }
    return s;
  }
  static DebuggableActionGUI* ResetButton() {
    std::vector<DebuggableActionGUI*> all;
    if (auto* panel = engine::FindFirstObjectOfType<DebugPanelWindow>())
      panel->gameObject().GetComponentsInChildren(all);
    for (DebuggableActionGUI* w : all) {
      if (w->propertyName == "ResetAllSavedData" && !w->gameObject().IsDestroyPending()) return w;
    }
    return nullptr;
  }

  engine::Runtime runtime;
  app::Options options;
  std::unique_ptr<app::EngineHost> host;
};

TEST_F(ConsoleTools, ResetAllSavedDataAsksFirstThenEveryRecordCardTheWaveAndTheMoneyReadTheFreshValues) {
  const Shown fresh = Now();
  ASSERT_EQ(fresh.step, 0);
  ASSERT_FALSE(fresh.cardPrice.empty());

  // A player well into the game: twenty size upgrades and money in the bank, the scene reloaded.
  IncrementalDataBase* size = SizeRecord();
  ASSERT_NE(size, nullptr);
  for (int i = 0; i < 20; ++i) size->IncreaseStep();
  Extensions::Set(Datakeys::MoneyAmount, 482);
  engine::SceneManager::LoadScene(0);
  Step(5);
  const Shown played = Now();
  ASSERT_EQ(played.step, 20);
  ASSERT_GT(played.waveMaxSize, fresh.waveMaxSize);
  ASSERT_NE(played.cardPrice, fresh.cardPrice);

  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  console->SetIsOpen(true);
  Step(2);
  DebuggableActionGUI* reset = ResetButton();
  ASSERT_NE(reset, nullptr);
  const std::string caption = reset->label->GetText();

  // The first tap only asks; the question goes away by itself.
  reset->button->Press();
  Step();
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), 482) << "nothing erased yet";
  EXPECT_EQ(reset->label->GetText(), "Tap again to erase all");
  EXPECT_LE(reset->label->PreferredWidth(),
            static_cast<engine::RectTransform&>(reset->label->transform()).GetRect().size.x)
      << "the question fits on its button";
  Step(static_cast<int>(DebuggableActionGUI::kConfirmSeconds * 60) + 10);
  EXPECT_EQ(reset->label->GetText(), caption);
  reset->button->Press();
  Step();
  EXPECT_EQ(Now().step, 20) << "a tap after the question expired asks again";

  reset->button->Press();  // the confirmation
  Step(5);                 // the game starts afresh at the end of that frame
  const Shown after = Now();
  EXPECT_EQ(after.step, fresh.step);
  EXPECT_EQ(after.price, fresh.price);
  EXPECT_EQ(after.cardPrice, fresh.cardPrice);
  EXPECT_FLOAT_EQ(after.waveMaxSize, fresh.waveMaxSize);
  EXPECT_EQ(after.money, fresh.money);

  // What is saved at quit is the fresh state too, so a relaunch reads the same.
  engine::Application::NotifyQuit();
  engine::Application::ClearQuitRequest();
  std::map<std::string, int> saved;
  ASSERT_TRUE(
      DataBankSaver<int>::Parse(engine::Settings::GetString(DataBankSaver<int>::DataBankSaveKey(), "{}"), saved));
  for (const auto& [key, value] : saved) EXPECT_EQ(value, 0) << key;
  EXPECT_EQ(engine::Settings::GetInt("MoneyAmount"), fresh.money);
}

// The tab menu slides the console window aside (its close button and Pin go off screen); choosing
// a tab from it, by a tap, slides it back with the chosen page, as does a tap on the page already shown.
TEST_F(ConsoleTools, ChoosingATabFromTheMenuClosesTheMenu) {
  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  console->SetIsOpen(true);
  Step(2);
  const auto centre = [](const char* name) {
    engine::GameObject* o = engine::Runtime::Current().FindGameObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? static_cast<engine::RectTransform&>(o->transform()).GetWorldBounds().Center() : engine::Vector2{};
  };
  const auto tap = [&](engine::Vector2 at) {
    engine::Input::InjectPointerMove(at);
    engine::Input::InjectPointerDown(at);
    Step();
    engine::Input::InjectPointerUp(at);
    Step(10);  // the slide takes 0.1 s
  };
  const auto tabNamed = [&](const std::string& caption) {
    for (const auto& module : console->modules) {
      ModuleLink* link = module ? console->LinkOf(*module) : nullptr;
      if (link && module->moduleName == caption)
        return static_cast<engine::RectTransform&>(link->transform()).GetWorldBounds().Center();
    }
    ADD_FAILURE() << "no tab " << caption;
    return engine::Vector2{};
  };
  for (const char* caption : {"Logs", "Logs"}) {
    tap(centre("MenuButton"));
    ASSERT_TRUE(console->IsMenuOpen());
    tap(tabNamed(caption));
    EXPECT_FALSE(console->IsMenuOpen()) << "after a tap on " << caption;
    ASSERT_NE(console->CurrentModule(), nullptr);
    EXPECT_EQ(console->CurrentModule()->moduleName, caption);
    const engine::Rect close =
        static_cast<engine::RectTransform&>(engine::Runtime::Current().FindGameObject("CloseButton")->transform())
            .GetWorldBounds();
    EXPECT_LE(close.Max().x, static_cast<float>(engine::Screen::Width())) << "the close button is off screen";
  }
}

TEST_F(ConsoleTools, TheMouseWheelScrollsThePropertyPanel) {
  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  console->SetIsOpen(true);  // on the live-debug tab, the first
  Step(3);
  DebugPanelWindow* panel = engine::FindFirstObjectOfType<DebugPanelWindow>();
  ASSERT_TRUE(panel && panel->contentRoot);
  const float top = panel->contentRoot->GetAnchoredPosition().y;
  const engine::Vector2 middle{static_cast<float>(options.width) / 2, static_cast<float>(options.height) / 2};
  engine::Input::InjectPointerMove(middle);
  Step();
  engine::Input::InjectScroll({0, -2});  // towards the user: further down the list
  Step();
  const float down = panel->contentRoot->GetAnchoredPosition().y;
  EXPECT_GT(down, top + 100);
  engine::Input::InjectScroll({0, 1});
  Step();
  EXPECT_LT(panel->contentRoot->GetAnchoredPosition().y, down);
}

}  // namespace
