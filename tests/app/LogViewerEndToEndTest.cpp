#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/EngineHost.h"
#include "console/core/DebugConsole.h"
#include "console/core/LiveDebugModule.h"
#include "console/core/LogsModule.h"
#include "console/core/ModuleLink.h"
#include "console/core/ToviConsole.h"
#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "console/logs/LogList.h"
#include "console/logs/LogViewer.h"
#include "content/Content.h"
#include "content/LogsContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/fracture/Fracture.h"
#include "game/Destroyable.h"
#include "tests/app/GameStart.h"

namespace {

// The log viewer as the game builds it, driven through the platform's event queue: taps, typed
// text and keys take the same road as a player's.
class LogViewerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Time::SetTimeScale(1);
    options.headless = std::getenv("TIDEBREAK_RENDER_TEST") == nullptr;
    std::string error;
    host = app::EngineHost::Create(runtime, options, &error);
    ASSERT_TRUE(host) << error;
    auto* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Console Canvas");
    canvasObject->AddComponent<engine::Canvas>()->sortOrder = 1000;
    viewer = content::BuildLogViewer(&canvasObject->transform());
    viewer->ShowLogWindow();
    Step();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine::Log::SetEcho(true);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60);
  }
  static engine::Vector2 CenterOf(engine::Component& c) {
    return static_cast<engine::RectTransform&>(c.transform()).GetWorldBounds().Center();
  }
  void Tap(engine::Vector2 at) {
    engine::Input::InjectPointerDown(at);
    Step();
    engine::Input::InjectPointerUp(at);
    Step();
  }
  void Press(engine::Key key) {
    engine::Input::InjectKey(key, true);
    Step();
    engine::Input::InjectKey(key, false);
    Step();
  }
  void Type(const std::string& line) {
    engine::Input::InjectText(line);
    Step();
  }
  // The texts of the rows the list shows now, top to bottom.
  std::vector<std::string> ShownRows() {
    std::vector<std::string> out;
    for (const auto& row : viewer->list->rows) {
      if (row && row->enabled()) out.push_back(row->GetText());
    }
    return out;
  }
  static bool AnyContains(const std::vector<std::string>& rows, const std::string& part) {
    for (const std::string& r : rows) {
      if (r.find(part) != std::string::npos) return true;
    }
    return false;
  }

  engine::Runtime runtime;
  app::Options options;
  std::unique_ptr<app::EngineHost> host;
  LogViewer* viewer = nullptr;
};

TEST_F(LogViewerEndToEnd, ACommandTypedIntoTheFieldRunsAndItsAnswerIsListed) {
  Tap(CenterOf(*viewer->commandField));
  ASSERT_TRUE(viewer->commandField->IsFocused());
  Type("time scale 0.25");
  EXPECT_EQ(viewer->commandField->GetText(), "time scale 0.25");
  Press(engine::Key::Return);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
  EXPECT_EQ(viewer->commandField->GetText(), "") << "the field empties for the next command";
  EXPECT_TRUE(viewer->commandField->IsFocused()) << "and keeps the focus";
  const auto rows = ShownRows();
  EXPECT_TRUE(AnyContains(rows, "> time scale 0.25"));
  EXPECT_TRUE(AnyContains(rows, "Time scale 0.25"));

  // A bad number gives the usage and changes nothing; Up brings the last line back.
  Type("time scale fast");
  Press(engine::Key::Return);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.25f);
  EXPECT_TRUE(AnyContains(ShownRows(), "Usage: time scale [scale]"));
  EXPECT_TRUE(AnyContains(ShownRows(), "'fast' is not a finite number"));
  Press(engine::Key::UpArrow);
  EXPECT_EQ(viewer->commandField->GetText(), "time scale fast");
  Press(engine::Key::UpArrow);
  EXPECT_EQ(viewer->commandField->GetText(), "time scale 0.25");

  // Home takes the caret to the start of the line: what is typed next goes in front.
  Press(engine::Key::Home);
  Type("# ");
  EXPECT_EQ(viewer->commandField->GetText(), "# time scale 0.25");
  Press(engine::Key::End);
  Type("!");
  EXPECT_EQ(viewer->commandField->GetText(), "# time scale 0.25!");

  // Tab completes a command's name, and typing goes on after the completion.
  viewer->commandField->SetText("");
  Type("ove");
  Press(engine::Key::Tab);
  EXPECT_EQ(viewer->commandField->GetText(), "overlay ");
  Type("x");
  EXPECT_EQ(viewer->commandField->GetText(), "overlay x");
  // So does a line brought back from the history.
  viewer->commandField->SetText("");
  Press(engine::Key::UpArrow);
  Type("5");
  EXPECT_EQ(viewer->commandField->GetText(), "time scale 0.255");
}

// Where typing starts on the empty, focused command line: the caret stands after the prompt ">"
// shown in the line, not on it.
TEST_F(LogViewerEndToEnd, TheCaretOfTheEmptyCommandLineStandsAfterThePrompt) {
  Tap(CenterOf(*viewer->commandField));
  ASSERT_TRUE(viewer->commandField->IsFocused());
  ASSERT_EQ(viewer->commandField->GetText(), "");
  const auto worldX = [](engine::Text& text, size_t index) {
    const engine::Vector2 at = text.CaretPosition(index);
    return (text.rectTransform()->LocalToWorldMatrix() * engine::Vector4(at.x, at.y, 0, 1)).x;
  };
  const float caret = worldX(*viewer->commandField->textComponent, viewer->commandField->CaretPosition());
  int prompts = 0;
  std::vector<engine::Text*> texts;
  viewer->commandField->gameObject().GetComponentsInChildren(texts);
  for (engine::Text* text : texts) {
    if (!text->enabled() || text->GetText().rfind(">", 0) != 0) continue;
    ++prompts;
    EXPECT_GE(caret, worldX(*text, 1)) << "the caret is drawn over the \">\" of '" << text->GetText() << "'";
  }
  EXPECT_EQ(prompts, 1) << "one prompt shows on the empty line";
  // Typing starts there and the prompt stays.
  Type("help");
  EXPECT_EQ(viewer->commandField->GetText(), "help");
}

TEST_F(LogViewerEndToEnd, TheMouseWheelOverTheListScrollsIt) {
  for (int i = 0; i < 200; ++i) engine::Log::Info("row " + std::to_string(i));
  Step();
  const float atEnd = viewer->list->ScrollRows();
  ASSERT_GT(atEnd, 0);
  engine::Input::InjectPointerMove(CenterOf(*viewer->list));
  Step();
  engine::Input::InjectScroll({0, 2});  // away from the user: back up the list
  Step();
  EXPECT_FLOAT_EQ(viewer->list->ScrollRows(), atEnd - 6);
  EXPECT_FALSE(viewer->list->IsFollowing());
}

TEST_F(LogViewerEndToEnd, ACommandsLongLinesWrapInsteadOfRunningPastTheRow) {
  Tap(CenterOf(*viewer->commandField));
  Type("help");
  Press(engine::Key::Return);
  int shown = 0;
  for (const auto& row : viewer->list->rows) {
    if (!row || !row->enabled()) continue;
    ++shown;
    const float room = static_cast<engine::RectTransform&>(row->transform()).GetRect().size.x;
    EXPECT_LE(row->PreferredWidth(), room + 0.5f) << row->GetText();
  }
  EXPECT_GT(shown, 5);
  EXPECT_TRUE(AnyContains(ShownRows(), "    ")) << "a long line goes on, indented, in the next row";
}

TEST_F(LogViewerEndToEnd, WithCollapseOnACommandsOutputIsStillListedInFull) {
  Tap(CenterOf(*viewer->collapseToggle));
  ASSERT_TRUE(viewer->collapseToggle->IsOn());
  const auto rowsWith = [this](const std::string& part) {
    int n = 0;
    for (const std::string& r : ShownRows()) n += r.find(part) != std::string::npos;
    return n;
  };
  Tap(CenterOf(*viewer->commandField));
  for (int run = 1; run <= 2; ++run) {
    Type("help prefs");
    Press(engine::Key::Return);
    EXPECT_EQ(rowsWith("> help prefs"), run);
    EXPECT_EQ(rowsWith("erases every saved setting"), run) << "the second answer shows like the first";
  }
  // Other repeats still collapse.
  for (int i = 0; i < 3; ++i) engine::Log::Info("zone Harbour streamed");
  Step();
  EXPECT_EQ(rowsWith("zone Harbour streamed"), 1);
}

TEST_F(LogViewerEndToEnd, FiltersSearchAndTheInGamePopup) {
  engine::Log::Warning("zone Harbour has no swimmers");
  engine::Log::Error("Harbour mesh missing");
  engine::Log::Info("Loaded zone Harbour");
  Step();
  EXPECT_TRUE(AnyContains(ShownRows(), "Loaded zone Harbour"));

  Tap(CenterOf(*viewer->infoToggle));
  EXPECT_FALSE(viewer->infoToggle->IsOn());
  EXPECT_FALSE(AnyContains(ShownRows(), "Loaded zone Harbour"));
  EXPECT_TRUE(AnyContains(ShownRows(), "Harbour mesh missing"));

  Tap(CenterOf(*viewer->searchField));
  Type("mesh");
  EXPECT_EQ(ShownRows().size(), 1u);
  EXPECT_TRUE(AnyContains(ShownRows(), "Harbour mesh missing"));

  // In game: hidden window, pop-up on; a new warning shows it, a tap on it asks for the logs tab.
  int opened = 0;
  viewer->onPopupClicked.AddListener([&] { ++opened; });
  viewer->HideLogWindow();
  viewer->SetPopupEnabled(true);
  Step();
  EXPECT_FALSE(viewer->popup->activeSelf()) << "nothing new since the window was shown";
  engine::Log::Warning("pool capacity reached");
  engine::Log::Error("boom");
  Step();
  ASSERT_TRUE(viewer->popup->activeSelf());
  EXPECT_EQ(viewer->popupText->GetText(), "2 new problems");
  Tap(CenterOf(*viewer->popupButton));
  EXPECT_EQ(opened, 1);

  // The resize button shows the compact list (the toolbar, detail and command line stay away) and
  // the counter reads plainly; close dismisses both.
  Tap(CenterOf(*viewer->resizeButton));
  EXPECT_TRUE(viewer->IsLogWindowShown());
  EXPECT_FALSE(viewer->commandField->gameObject().activeInHierarchy());
  EXPECT_TRUE(viewer->popup->activeSelf());
  EXPECT_EQ(viewer->popupText->GetText(), "Logs");
  Tap(CenterOf(*viewer->closeButton));
  EXPECT_FALSE(viewer->IsLogWindowShown());
  EXPECT_FALSE(viewer->popup->activeSelf());

  // Inside the console: the full window, no pop-up.
  viewer->SetPopupEnabled(false);
  viewer->ShowLogWindow();
  engine::Log::Error("seen in the console");
  Step();
  EXPECT_FALSE(viewer->popup->activeSelf());
  EXPECT_TRUE(viewer->commandField->gameObject().activeInHierarchy());
}

}  // namespace

namespace {

// The game as the executable starts it, headless, with taps through the platform's event queue.
class InGame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    options.headless = true;
    Configure(options);
    std::string error;
    host = StartGame(runtime, options, &error);
    ASSERT_TRUE(host) << error;
  }
  // Headless unless a test needs the renderer's own state (then on the offscreen window).
  virtual void Configure(app::Options&) {}
  void TearDown() override {
    engine::SceneManager::Clear();
    engine::Log::SetEcho(true);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60);
  }
  void tap(engine::Vector2 at) {
    engine::Input::InjectPointerDown(at);
    step();
    engine::Input::InjectPointerUp(at);
    step();
  }
  // The activator's corner, top right.
  engine::Vector2 Corner() const {
    return {static_cast<float>(options.width) - 20, static_cast<float>(options.height) - 20};
  }

  engine::Runtime runtime;
  app::Options options;
  std::unique_ptr<app::EngineHost> host;
};

// The whole road in the running game: a triple tap opens the console, the menu shows the tabs, the
// logs tab shows the viewer, and a command typed into its field changes the game.
TEST_F(InGame, ACommandTypedInTheOpenConsoleChangesTheRunningGame) {
  const auto center = [](engine::Component& c) {
    return static_cast<engine::RectTransform&>(c.transform()).GetWorldBounds().Center();
  };
  step(5);
  // With the game's time stopped from the creative tools: the console's own menu still slides.
  CreativeDefaultDebugs::SetTimeStop(true);
  auto* console = runtime.FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  for (int i = 0; i < 3; ++i) tap(Corner());
  ASSERT_TRUE(ToviConsole::IsOpen());

  // Towards the menu button's lower right.
  const auto menuButton = [this] {
    const engine::Rect r =
        static_cast<engine::RectTransform&>(runtime.FindGameObject("MenuButton")->transform()).GetWorldBounds();
    return r.min + r.size * 0.85f * engine::Vector2(1, 0) + r.size * 0.15f * engine::Vector2(0, 1);
  };
  tap(menuButton());
  step(12);  // the menu slides out in 0.1 s
  LogsModule* logs = nullptr;
  for (const auto& m : console->modules) {
    if (auto* l = dynamic_cast<LogsModule*>(m.Get())) logs = l;
  }
  ASSERT_NE(logs, nullptr);
  ASSERT_TRUE(console->IsMenuOpen());
  EXPECT_FLOAT_EQ(console->consoleRoot->GetOffsetMin().x, ToviConsole::kMenuOffset) << "the tabs slid into view";
  tap(center(*console->LinkOf(*logs)->toggle));
  EXPECT_EQ(console->CurrentModule(), logs);
  EXPECT_EQ(console->moduleHeader->GetText(), "Logs");
  auto* viewer = runtime.FindFirstObjectOfType<LogViewer>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->IsLogWindowShown());
  tap(menuButton());
  step(12);

  tap(center(*viewer->commandField));
  ASSERT_TRUE(viewer->commandField->IsFocused());
  engine::Input::InjectText("prefs set LevelSeen 7");
  step();
  engine::Input::InjectKey(engine::Key::Return, true);
  step();
  engine::Input::InjectKey(engine::Key::Return, false);
  step();
  EXPECT_EQ(engine::Settings::GetInt("LevelSeen", 0), 7);
  bool answered = false;
  for (const auto& row : viewer->list->rows) {
    if (row && row->enabled() && row->GetText().find("LevelSeen = 7 (int)") != std::string::npos) answered = true;
  }
  EXPECT_TRUE(answered) << "the answer is listed under the command";

  // The creative tools' marked members answer to the debug commands: the green screen goes on.
  auto* tool = runtime.FindFirstObjectOfType<CreativeCamera>();
  ASSERT_NE(tool, nullptr);
  for (const char* line : {"debug set CreativeCamera IsActive true", "debug set CreativeCamera GreenBackground on"}) {
    engine::Input::InjectText(line);
    step();
    engine::Input::InjectKey(engine::Key::Return, true);
    step();
    engine::Input::InjectKey(engine::Key::Return, false);
    step();
  }
  EXPECT_TRUE(tool->GetIsActive());
  EXPECT_TRUE(tool->GetGreenBackground());
  CreativeDefaultDebugs::SetTimeStop(false);
  engine::Settings::DeleteKey("LevelSeen");
}

}  // namespace

namespace {

// The in-game pop-up of new problems, in the running game: a player who never opened the console
// never sees it; once the console was opened (remembered by the settings store), a tap on it opens
// the console on the logs tab and only there.
TEST_F(InGame, ThePopupShowsOnlyOnceTheConsoleWasOpenedAndATapOpensTheLogsTab) {
  engine::Settings::DeleteKey(ToviConsole::kOpenedOnceKey);
  const engine::Vector2 corner = Corner();
  step(5);
  auto* console = runtime.FindFirstObjectOfType<ToviConsole>();
  auto* viewer = runtime.FindFirstObjectOfType<LogViewer>();
  ASSERT_TRUE(console && viewer);
  engine::Log::Warning("pool capacity reached");
  step(2);
  EXPECT_FALSE(viewer->popup->activeInHierarchy()) << "a player never sees it";

  for (int i = 0; i < 3; ++i) tap(corner);
  ASSERT_TRUE(ToviConsole::IsOpen());
  EXPECT_EQ(engine::Settings::GetInt(ToviConsole::kOpenedOnceKey), 1);
  step(72);
  for (int i = 0; i < 3; ++i) tap(corner);
  ASSERT_FALSE(ToviConsole::IsOpen());
  engine::Log::Error("Harbour mesh missing");
  step(2);
  ASSERT_TRUE(viewer->popup->activeInHierarchy()) << "the console was opened on this install";
  EXPECT_EQ(viewer->popupText->GetText(), "1 new problem");

  const engine::Rect counter = static_cast<engine::RectTransform&>(viewer->popupButton->transform()).GetWorldBounds();
  tap(counter.Center());
  ASSERT_TRUE(ToviConsole::IsOpen());
  LogsModule* logs = nullptr;
  for (const auto& m : console->modules) {
    if (auto* l = dynamic_cast<LogsModule*>(m.Get())) logs = l;
  }
  ASSERT_NE(logs, nullptr);
  EXPECT_EQ(console->CurrentModule(), logs);
  EXPECT_EQ(console->moduleHeader->GetText(), "Logs");
  EXPECT_TRUE(viewer->IsLogWindowShown());
  int tabsOn = 0;
  for (const auto& m : console->modules) {
    const bool isLogs = m.Get() == logs;
    EXPECT_EQ(m->IsVisible(), isLogs) << m->moduleName;
    tabsOn += console->LinkOf(*m)->toggle->IsOn();
  }
  EXPECT_EQ(tabsOn, 1) << "one tab lit: the logs";
  EXPECT_TRUE(console->LinkOf(*logs)->toggle->IsOn());
  engine::Settings::DeleteKey(ToviConsole::kOpenedOnceKey);
}

}  // namespace

namespace {

// The object picker in the running game: the property panel pinned in game and the picker armed.
class InGamePicker : public InGame {
 protected:
  CreativeObjectPicker* Arm() {
    step(10);
    auto* console = runtime.FindFirstObjectOfType<ToviConsole>();
    if (!console) return nullptr;
    console->SetIsOpen(true);
    step();
    console->modulePinToggle->SetIsOn(true);  // the live-debug tab is the first one
    console->SetIsOpen(false);
    step();
    if (!LiveDebugModule::Instance() || !LiveDebugModule::Instance()->IsVisible()) return nullptr;
    auto* picker = runtime.FindFirstObjectOfType<CreativeObjectPicker>();
    if (picker) DebugConsole::Set<bool>("CreativeObjectPicker", "ObjectPicker", true, picker);
    return picker;
  }
  // A place above the pinned panel (the bottom 45% of the screen) where a drawn object with a
  // collider is, nearest the wave first (the lowest rows); `name`, when given, must be its name.
  engine::Vector2 FindPickable(std::string& found, const std::string& name = {}) {
    const engine::Camera* camera = engine::Camera::Current();
    if (!camera) return {-1, -1};
    for (int y = 460; y < 940; y += 20) {
      for (int x = 20; x < 520; x += 20) {
        const engine::Ray ray = camera->ScreenPointToRay({static_cast<float>(x), static_cast<float>(y), 0});
        const auto hits = engine::Physics::RaycastAll(ray.origin, ray.direction, CreativeObjectPicker::kRayLength);
        const engine::GameObject* nearest = nullptr;
        float distance = CreativeObjectPicker::kRayLength;
        for (const engine::RaycastHit& hit : hits) {
          if (hit.distance < distance && CreativeObjectPicker::IsDrawn(hit.collider->gameObject())) {
            nearest = &hit.collider->gameObject();
            distance = hit.distance;
          }
        }
        if (!nearest || (!name.empty() && nearest->name != name)) continue;
        found = nearest->name;
        return {static_cast<float>(x), static_cast<float>(y)};
      }
    }
    return {-1, -1};
  }
};

// A tap on the city picks what was drawn there, and the panel's items change it.
TEST_F(InGamePicker, ATapOnTheCityPicksTheDrawnObjectUnderIt) {
  CreativeObjectPicker* picker = Arm();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->GetObjectPicker());
  std::string expected;
  const engine::Vector2 at = FindPickable(expected);
  ASSERT_GE(at.x, 0) << "the game shows something to pick";
  engine::GameObject* tapToPlay = runtime.FindGameObject("TapToPlay");
  ASSERT_TRUE(tapToPlay && tapToPlay->activeInHierarchy()) << "the title screen";
  // A slow click, then a quick one: its press and release reach the platform's queue together and
  // are read in one frame.
  for (const bool quick : {false, true}) {
    CreativeObjectPicker::ForgetPickForTests();
    engine::Input::InjectPointerDown(at);
    if (!quick) step();
    engine::Input::InjectPointerUp(at);
    step(3);
    EXPECT_EQ(DebugConsole::Get<std::string>("CreativeObjectPicker", "PickedObjectName", picker), expected)
        << "the nearest drawn object under the tap; quick: " << quick;
    ASSERT_TRUE(tapToPlay->activeInHierarchy()) << "the pick took the tap: the level did not start; quick: " << quick;
  }
  const std::string picked = DebugConsole::Get<std::string>("CreativeObjectPicker", "PickedObjectName", picker);
  engine::GameObject* object = CreativeObjectPicker::CurrentlyPicked();
  ASSERT_NE(object, nullptr);
  DebugConsole::Set<bool>("CreativeObjectPicker", "PickedObjectVisible", false, picker);
  std::vector<engine::Renderer*> renderers;
  CreativeObjectPicker::AllRenderers(*object, renderers);
  ASSERT_FALSE(renderers.empty());
  for (engine::Renderer* r : renderers) EXPECT_FALSE(r->enabled()) << picked;
  DebugConsole::Set<bool>("CreativeObjectPicker", "PickedObjectVisible", true, picker);
  CreativeObjectPicker::ForgetPickForTests();
}

// A picked and recoloured building breaks during play, then the scene reloads, on the offscreen
// window so that the renderer's own state of the pick is there too: the broken building is no
// longer the pick, and nothing of it is touched after it is gone.
class InGamePickerDrawn : public InGamePicker {
 protected:
  void Configure(app::Options& o) override { o.headless = false; }
};

TEST_F(InGamePickerDrawn, APickedBuildingThatBreaksIsDroppedAndTheSceneReloadsCleanly) {
  CreativeObjectPicker* picker = Arm();
  ASSERT_NE(picker, nullptr);
  DebugConsole::Set<bool>("CreativeObjectPicker", "ObjectPicker", false, picker);
  tap({270, 700});  // tap to play
  ASSERT_EQ(runtime.FindGameObject("TapToPlay"), nullptr) << "playing";
  step(30);
  DebugConsole::Set<bool>("CreativeObjectPicker", "ObjectPicker", true, picker);
  std::string name;
  const engine::Vector2 at = FindPickable(name, "Building");
  ASSERT_GE(at.x, 0) << "a building in view";
  engine::Input::InjectPointerDown(at);
  step();
  engine::Input::InjectPointerUp(at);
  step(2);
  engine::GameObject* building = CreativeObjectPicker::CurrentlyPicked();
  ASSERT_TRUE(building && building->name == "Building");
  const engine::Ref<engine::GameObject> picked(building);
  auto* destroyable = building->GetComponent<Destroyable>();
  ASSERT_NE(destroyable, nullptr);
  // A highlight colour on the pick, as a developer would set it from the panel.
  DebugConsole::Set<engine::Color>("CreativeObjectPicker", "PickedObjectColor", engine::Color(1, 0, 1, 1), picker);
  // Broken as the wave's contact breaks it (the game's own wave may roll past this one).
  auto* fracture = building->GetComponent<engine::Fracture>();
  ASSERT_NE(fracture, nullptr);
  fracture->Break(building->transform().GetPosition(), {0, 0, 8});
  step();
  EXPECT_TRUE(fracture->IsBroken());
  EXPECT_TRUE(destroyable->IsDestroyed()) << "the wave was paid for it";
  step(120);  // the pieces fly, fade and go back to their pool
  // The broken building is no longer the pick: the panel's items must not show it whole again.
  EXPECT_EQ(DebugConsole::Get<std::string>("CreativeObjectPicker", "PickedObjectName", picker), "");
  DebugConsole::Set<bool>("CreativeObjectPicker", "PickedObjectVisible", true, picker);
  DebugConsole::Set<engine::Vector3>("CreativeObjectPicker", "PickedObjectScale", {3, 3, 3}, picker);
  ASSERT_TRUE(picked);
  EXPECT_FALSE(building->GetComponent<engine::Renderer>()->enabled()) << "the broken building stays hidden";
  EXPECT_NE(building->transform().GetLocalScale().x, 3);
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex());
  step(5);
  EXPECT_FALSE(picked) << "the reload destroyed the building";
}

}  // namespace
