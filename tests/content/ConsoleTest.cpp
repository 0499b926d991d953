// The console as its template builds it in the game: start-up, tabs, opening and closing, pinning,
// the menu slide and the device list.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/core/DebugConsole.h"
#include "console/core/LiveDebugModule.h"
#include "console/core/LogsModule.h"
#include "console/core/ModuleLink.h"
#include "console/core/PerformanceModule.h"
#include "console/core/ReflectionCore.h"
#include "console/core/SystemInfoModule.h"
#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleStartup.h"
#include "content/ConsoleContent.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/DeviceInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "meta/AdsManager.h"

namespace {

// Loads scene 0 in a real runtime and drives the console it builds through direct calls, toggles
// and stepped frames. A build step, registered once per process, hands the built parts to the
// fixture of the running test, and two subscriptions record visibility events, so the tests can
// compare panels, parents, offsets and event lists with the calls that led to them. The slide test
// depends on this fixed frame time of 0.025 s. The registry test at the end uses no scene: it
// loads the scan's module list directly and compares names.
constexpr float kFrame = 0.025f;

class ConsoleTest : public testing::Test {
 protected:
  // The order matters. The current pointer is set before the scene loads, because the build step
  // drops the parts when it is null. The subscriptions come last, after two frames, so start-up
  // events do not end up in the lists the tests compare.
  ConsoleTest() {
    engine::SceneManager::Clear();
    // Build steps stay for the process: one step, reporting to the test that is running.
    static const bool added = [] {
      // The lambda captures nothing and goes through the static pointer, because the step outlives
      // each fixture; a captured this would dangle from the second test on.
      content::AddConsoleBuildStep([](const content::ConsoleParts& p) {
        if (current) current->parts = p;
      });
      return true;
    }();
    (void)added;
    current = this;
    content::RegisterScenes();
    engine::SceneManager::LoadSceneNow(0);
    Step(2);
    console = engine::FindFirstObjectOfType<ToviConsole>();
    // Both delegates stay in members because the destructor has to unsubscribe the same ones. The
    // events are static while the lambdas hold this fixture.
    onConsole = Delegate<bool>::Make(nullptr, &consoleEvents, [this](bool v) { consoleEvents.push_back(v); });
    onModules = Delegate<bool>::Make(nullptr, &moduleEvents, [this](bool v) { moduleEvents.push_back(v); });
    ToviConsoleEvents::OnConsoleVisibilityChanged.Subscribe(onConsole);
    ToviConsoleEvents::OnModuleVisibilityChanged.Subscribe(onModules);
  }
  ~ConsoleTest() override {
    // A delegate left behind would push into the vectors of a destroyed fixture when a later test
    // opens its console, so each removal must report success. Removing them before the scenes are
    // cleared also keeps tear-down out of the lists.
    EXPECT_TRUE(ToviConsoleEvents::OnConsoleVisibilityChanged.Unsubscribe(onConsole));
    EXPECT_TRUE(ToviConsoleEvents::OnModuleVisibilityChanged.Unsubscribe(onModules));
    engine::SceneManager::Clear();
    current = nullptr;
  }

  void Step(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) runtime.Step(dt);
  }
  // Dereferences the link without a check, so the module must have a tab in the console.
  engine::Toggle& Tab(ToviConsoleModule* module) { return *console->LinkOf(*module)->toggle; }
  // Left edge offset of the console root: 0 with the menu closed, growing as the menu opens.
  float Slide() const { return console->consoleRoot->GetOffsetMin().x; }

  // Must be declared before the UI system, which is constructed from it and so has to be destroyed
  // first.
  engine::Runtime runtime;
  engine::UiSystem ui{runtime};
  // The fixture of the running test, null between tests; the build step's only way to reach it.
  static inline ConsoleTest* current = nullptr;
  content::ConsoleParts parts;
  ToviConsole* console = nullptr;
  Delegate<bool> onConsole, onModules;
  std::vector<bool> consoleEvents, moduleEvents;
};

TEST_F(ConsoleTest, MadeOnceClosedWithOneTabPerModuleAndSurvivesLoads) {
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->gameObject().dontDestroyOnLoad());
  EXPECT_FALSE(ToviConsole::IsOpen());
  EXPECT_FALSE(console->consoleRoot->gameObject().activeSelf());
  EXPECT_EQ(console->versionFooter->GetText(), "v0.1.5");

  std::vector<std::string> titles;
  for (const ToviConsoleModule* module :
       {static_cast<ToviConsoleModule*>(parts.liveDebug), static_cast<ToviConsoleModule*>(parts.systemInfo),
        static_cast<ToviConsoleModule*>(parts.performance), static_cast<ToviConsoleModule*>(parts.logs)}) {
    ModuleLink* link = console->LinkOf(*module);
    ASSERT_NE(link, nullptr);
    // Compares the game objects, so a link parented anywhere else than directly under the links
    // root fails.
    EXPECT_EQ(&link->transform().GetParent()->gameObject(), &console->moduleLinksRoot->gameObject());
    titles.push_back(link->title->GetText());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Live Debug", "System Info", "Performance", "Logs"}));
  // The first tab is selected and heads the window, whatever order the tabs' first callbacks ran in.
  EXPECT_TRUE(Tab(parts.liveDebug).IsOn());
  EXPECT_EQ(console->CurrentModule(), parts.liveDebug);
  EXPECT_EQ(console->moduleHeader->GetText(), "Live Debug");

  // A console or ads gate made once per load would show up here as a second or third object. The
  // pointer comparison below also rules out a replacement that keeps the count at one.
  for (int load = 0; load < 2; ++load) {
    engine::SceneManager::LoadScene(0);
    Step(2);
  }
  std::vector<ToviConsole*> consoles;
  runtime.FindObjectsOfType(consoles);
  ASSERT_EQ(consoles.size(), 1u);
  EXPECT_EQ(consoles[0], console);
  // The game scene's ads gate, whose switches the console lists, stays single across the loads.
  std::vector<AdsManager*> gates;
  runtime.FindObjectsOfType(gates);
  EXPECT_EQ(gates.size(), 1u);
}

TEST_F(ConsoleTest, OpeningShowsTheSelectedModuleAndClosingOnlyThePinnedOnes) {
  console->SetIsOpen(true);
  EXPECT_TRUE(console->consoleRoot->gameObject().activeInHierarchy());
  EXPECT_TRUE(parts.liveDebug->gameObject().activeInHierarchy());
  EXPECT_FALSE(parts.systemInfo->gameObject().activeSelf());
  EXPECT_EQ(parts.liveDebug->transform().GetParent(), parts.moduleArea);

  // Nothing is pinned yet, so closing hides the panel too and both event lists end with false.
  console->SetIsOpen(false);
  EXPECT_FALSE(parts.liveDebug->IsVisible());
  EXPECT_EQ(consoleEvents, (std::vector<bool>{true, false}));
  EXPECT_EQ(moduleEvents, (std::vector<bool>{true, false}));

  // Pinned through the header's toggle: closing keeps the panel, in its in-game place, and the
  // game is not told that the modules went away.
  console->SetIsOpen(true);
  console->modulePinToggle->SetIsOn(true);
  EXPECT_TRUE(parts.liveDebug->KeepInGame);
  // Opening again has just added a true to the lists; clearing them leaves only what the next
  // close raises.
  moduleEvents.clear();
  consoleEvents.clear();
  console->SetIsOpen(false);
  EXPECT_TRUE(parts.liveDebug->gameObject().activeInHierarchy());
  EXPECT_EQ(parts.liveDebug->transform().GetParent(), parts.liveDebugInGame);
  // Zero offsets on both corners show that no placement from the console window survives the move
  // to the in-game parent.
  EXPECT_EQ(parts.liveDebug->rectTransform()->GetOffsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(parts.liveDebug->rectTransform()->GetOffsetMax(), engine::Vector2(0, 0));
  EXPECT_TRUE(moduleEvents.empty());
  EXPECT_EQ(consoleEvents, (std::vector<bool>{false}));
}

TEST_F(ConsoleTest, TabsMoveTheHeaderAndThePinIsHiddenOnSystemInfo) {
  console->SetIsOpen(true);
  // Only one toggle is set; the previous tab must go off and hide its panel by itself.
  Tab(parts.systemInfo).SetIsOn(true);
  EXPECT_FALSE(Tab(parts.liveDebug).IsOn());
  EXPECT_FALSE(parts.liveDebug->IsVisible());
  EXPECT_TRUE(parts.systemInfo->IsVisible());
  EXPECT_EQ(console->CurrentModule(), parts.systemInfo);
  EXPECT_EQ(console->moduleHeader->GetText(), "System Info");
  EXPECT_FALSE(console->modulePinToggle->gameObject().activeSelf());

  Tab(parts.performance).SetIsOn(true);
  EXPECT_EQ(console->moduleHeader->GetText(), "Performance");
  EXPECT_TRUE(console->modulePinToggle->gameObject().activeSelf());
  // Performance was not pinned in this test, so the header's toggle has to show off when it
  // reappears.
  EXPECT_FALSE(console->modulePinToggle->IsOn());
}

TEST_F(ConsoleTest, SystemInfoListsThisMachineWithoutItsIdentifier) {
  console->SetIsOpen(true);
  Tab(parts.systemInfo).SetIsOn(true);
  engine::RectTransform* list = nullptr;
  for (engine::Transform* child : parts.systemInfo->transform().Children()) {
    if (child->gameObject().name == "Content") list = static_cast<engine::RectTransform*>(child);
  }
  ASSERT_NE(list, nullptr);
  std::vector<std::string> lines;
  for (engine::Transform* child : list->Children())
    lines.push_back(child->gameObject().GetComponent<engine::Text>()->GetText());
  ASSERT_EQ(lines.size(), 13u);
  const engine::DeviceInfo& device = engine::DeviceInfo::Get();
  EXPECT_EQ(lines[0], "Device");
  EXPECT_EQ(lines[1], "Model : " + device.deviceModel);
  EXPECT_EQ(lines[2], "Name : " + device.deviceName);
  EXPECT_EQ(lines[5], "Graphics");
  EXPECT_EQ(lines[12], "Shader Level : " + std::to_string(device.graphicsShaderLevel));
  ASSERT_TRUE(lines[4].starts_with("ID : "));
  // Without an identifier there is nothing to hide. With one, the line must hold 32 characters
  // that do not contain it.
  if (device.deviceUniqueIdentifier != "n/a") {
    EXPECT_EQ(lines[4].size(), std::string("ID : ").size() + 32);
    EXPECT_EQ(lines[4].find(device.deviceUniqueIdentifier), std::string::npos);
  }
}

TEST_F(ConsoleTest, MenuSlidesOverUnscaledTimeAndASecondSlideStartsWhereTheFirstIs) {
  console->SetIsOpen(true);
  console->SetIsMenuOpen(true);
  EXPECT_FLOAT_EQ(Slide(), 0);
  Step(2);  // a quarter of the slide per 0.025 s frame
  EXPECT_NEAR(Slide(), 200, 1e-3);
  EXPECT_NEAR(console->consoleRoot->GetOffsetMax().x, 200, 1e-3);

  console->SetIsMenuOpen(false);
  EXPECT_NEAR(Slide(), 200, 1e-3);
  Step(1);
  EXPECT_NEAR(Slide(), 150, 1e-3);

  // Stopped game time does not hold the console's own motion: it is the tool that stops time.
  engine::Time::SetTimeScale(0);
  Step(6);
  EXPECT_FLOAT_EQ(Slide(), 0);
  engine::Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(console->consoleRoot->GetOffsetMin().y, 0);
  EXPECT_FALSE(console->IsMenuOpen());
}

}  // namespace

namespace {

// Every shipped mark reaches the registry through the scan's module list, in load order.
TEST(ConsoleScanModules, TheShippedMarksAreAllRegistered) {
  // The registry is shared by the whole process. Clearing it before and after keeps other tests'
  // marks out of these lists and these marks out of theirs.
  DebugConsole::ClearForTests();
  ReflectionCore::LoadDebuggableData(content::ConsoleScanModules());
  // Groups go into a vector because their order is checked; member names go into sets because
  // theirs is not.
  std::vector<std::string> groups;
  std::map<std::string, std::set<std::string>> items;
  for (const auto& [group, members] : DebugConsole::Groups()) {
    groups.push_back(group);
    for (const auto& [name, meta] : members) items[group].insert(name);
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"CreativeCamera", "General", "CreativeObjectPicker", "Ads"}));
  EXPECT_EQ(
      items["CreativeCamera"],
      (std::set<std::string>{"offset", "zoom", "yaw", "roll", "pitch", "FollowMainCamera", "IsActive",
                             "GreenBackground", "GreenBackgroundColor", "AbsolutePosition", "FieldOfView", "Reset"}));
  EXPECT_EQ(items["General"], (std::set<std::string>{"TimeStop", "ResetAllSavedData", "ReloadFirstScene"}));
  EXPECT_EQ(items["CreativeObjectPicker"],
            (std::set<std::string>{"ObjectPicker", "PickedObjectVisible", "PickedObjectName", "PickedObjectColor",
                                   "PickedObjectScale"}));
  EXPECT_EQ(items["Ads"],
            (std::set<std::string>{"InterstitialEnabled", "RewardedEnabled", "BannersEnabled", "AdsEnabled"}));
  EXPECT_TRUE(DebugConsole::Find("CreativeObjectPicker", "PickedObjectName")->IsReadOnly());
  EXPECT_TRUE(DebugConsole::Find("General", "TimeStop")->isStatic);
  // Widgets are chosen by exact type, so the registered type has to be JoystickData itself.
  EXPECT_EQ(DebugConsole::Find("CreativeCamera", "offset")->propertyType, std::type_index(typeid(JoystickData)));
  DebugConsole::ClearForTests();
}

}  // namespace
