// Modules moving between their in-game and in-console places, and the safe-area fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/core/ILogWindow.h"
#include "console/core/LogsModule.h"
#include "console/core/PerformanceModule.h"
#include "console/core/SafeAreaFitter.h"
#include "console/core/ToviConsole.h"
#include "engine/core/Engine.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

// Records calls as text in the order they arrive, so comparing the whole list checks order and
// also catches extra calls. It is a Component as well as an ILogWindow because the module holds
// its log manager as a reference to a Component.
class FakeLogWindow : public engine::Component, public ILogWindow {
 public:
  void SetPopupEnabled(bool enabled) override { calls.push_back(enabled ? "popup on" : "popup off"); }
  void ShowLogWindow() override { calls.push_back("show"); }
  void HideLogWindow() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
};

class ModuleLayoutTest : public testing::Test {
 protected:
  // Anchors from (0, 0) to (1, 1) with zero offsets make the new rectangle fill its parent. A null
  // parent gives a root object.
  RectTransform* Rect(const std::string& name, engine::Transform* parent) {
    auto* r = static_cast<RectTransform*>(&engine::GameObject::CreateWith<RectTransform>(name, parent)->transform());
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
    return r;
  }
  // Compares the parent and both offsets but not the anchors, so it relies on the anchors still
  // being the stretched ones set by Rect.
  static void ExpectFills(RectTransform* r, RectTransform* parent) {
    EXPECT_EQ(r->GetParent(), parent);
    EXPECT_EQ(r->GetOffsetMin(), Vector2(0, 0));
    EXPECT_EQ(r->GetOffsetMax(), Vector2(0, 0));
  }

  engine::Runtime runtime;
  // Members are initialised in declaration order: the runtime must exist before any object is
  // created, and screen before the two places that take it as their parent.
  RectTransform* screen = Rect("Screen", nullptr);
  RectTransform* inGame = Rect("InGame", screen);
  RectTransform* inConsole = Rect("InConsole", screen);
};

TEST_F(ModuleLayoutTest, PerformanceManagerGoesFirstInGameAndFillsEitherPlace) {
  // With a child already in place, sibling index 0 shows that the manager was moved to the front
  // and not just appended.
  Rect("Hud", inGame);
  RectTransform* manager = Rect("Manager", inConsole);
  // Offsets other than zero make sure that the zeros expected later are written by the module and
  // are not left over from Rect.
  manager->SetOffsetMin({30, 40});
  auto* module = Rect("Module", inConsole)->gameObject().AddComponent<PerformanceModule>();
  module->managerRect = engine::Ref<RectTransform>(manager);
  module->inGameRoot = engine::Ref<RectTransform>(inGame);
  module->inConsoleRoot = engine::Ref<RectTransform>(inConsole);

  module->SetDisplayMode(DisplayMode::InGame);
  ExpectFills(manager, inGame);
  EXPECT_EQ(manager->GetSiblingIndex(), 0);
  module->SetDisplayMode(DisplayMode::InConsole);
  ExpectFills(manager, inConsole);

  // The manager is a sibling of the module's object, not its child, so hiding one would not hide
  // the other. Both have to be switched.
  module->SetIsVisible(false);
  EXPECT_FALSE(manager->gameObject().activeSelf());
  EXPECT_FALSE(module->gameObject().activeSelf());
  module->SetIsVisible(true);
  EXPECT_TRUE(manager->gameObject().activeSelf());
}

TEST_F(ModuleLayoutTest, LogViewerPinnedIsACompactListWithItsButtonsInConsoleTheFullWindow) {
  Rect("Hud", inGame);
  RectTransform* manager = Rect("LogManager", inConsole);
  RectTransform* list = Rect("List", manager);
  auto* window = manager->gameObject().AddComponent<FakeLogWindow>();
  engine::GameObject* close = &Rect("Close", manager)->gameObject();
  engine::GameObject* resize = &Rect("Resize", manager)->gameObject();
  auto* module = Rect("Module", inConsole)->gameObject().AddComponent<LogsModule>();
  module->logManagerRect = engine::Ref<RectTransform>(manager);
  module->logManager = engine::Ref<engine::Component>(window);
  module->closeButton = engine::Ref<engine::GameObject>(close);
  module->resizeButton = engine::Ref<engine::GameObject>(resize);
  module->inGameRoot = engine::Ref<RectTransform>(inGame);
  module->inConsoleRoot = engine::Ref<RectTransform>(inConsole);

  // The pop-up is offered in game only once the console was opened on this install.
  engine::Settings::DeleteKey(ToviConsole::kOpenedOnceKey);
  module->SetDisplayMode(DisplayMode::InGame);
  EXPECT_EQ(window->calls, (std::vector<std::string>{"popup off", "hide"}));
  window->calls.clear();
  engine::Settings::SetInt(ToviConsole::kOpenedOnceKey, 1);
  module->SetDisplayMode(DisplayMode::InGame);
  ExpectFills(manager, inGame);
  EXPECT_EQ(manager->GetSiblingIndex(), inGame->ChildCount() - 1);
  EXPECT_TRUE(close->activeSelf() && resize->activeSelf());
  EXPECT_FLOAT_EQ(list->GetAnchorMin().y, 0.8f);
  EXPECT_EQ(window->calls, (std::vector<std::string>{"popup on", "hide"}));
  engine::Settings::DeleteKey(ToviConsole::kOpenedOnceKey);

  window->calls.clear();
  module->SetDisplayMode(DisplayMode::InConsole);
  ExpectFills(manager, inConsole);
  EXPECT_FALSE(close->activeSelf() || resize->activeSelf());
  EXPECT_FLOAT_EQ(list->GetAnchorMin().y, 0);
  EXPECT_EQ(window->calls, (std::vector<std::string>{"popup off", "show"}));
}

TEST_F(ModuleLayoutTest, SafeAreaFitKeepsClearOfNotchAndHomeBarInCanvasUnits) {
  struct Case {
    engine::ScreenRect safe;
    float screenHeight, scale;
    float bottom, top;  // expected offsetMin.y and offsetMax.y
  };
  // The bottom offset is safe.y / scale and the top one is minus the gap above the area / scale.
  // Second row: 60 / 0.5 = 120, and 960 - (60 + 820) = 80, so -80 / 0.5 = -160. Third row: the gap
  // above is 2532 - (34 + 2404) = 94.
  const Case cases[] = {
      {{0, 0, 540, 960}, 960, 0.5f, 0, 0},        // a desktop window: the whole screen
      {{0, 60, 540, 820}, 960, 0.5f, 120, -160},  // 80 px notch, 60 px home bar, half scale
      {{0, 34, 1170, 2404}, 2532, 1.0833f, 34 / 1.0833f, -94 / 1.0833f},
  };
  RectTransform* safe = Rect("SafeArea", screen);
  for (const Case& c : cases) {
    // One rectangle serves all rows, so each fit must replace the offsets of the previous one and
    // not add to them.
    SafeAreaFitter::Fit(*safe, c.safe, c.screenHeight, c.scale);
    EXPECT_NEAR(safe->GetOffsetMin().y, c.bottom, 1e-3);
    EXPECT_NEAR(safe->GetOffsetMax().y, c.top, 1e-3);
    EXPECT_FLOAT_EQ(safe->GetOffsetMin().x, 0);
  }
}

}  // namespace
