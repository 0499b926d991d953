// The property panel in the running game: the console opened by its triple tap shows the live-debug
// tab; a finger drags the list up to the "Ads" group and taps its master switch off, and the ads
// gate reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/EngineHost.h"
#include "console/core/ToviConsole.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "meta/AdsManager.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/app/GameStart.h"


namespace {

DebuggableBoolGUI* Switch(const DebugPanelWindow& panel, const std::string& group, const std::string& name) {
  std::vector<DebuggableBoolGUI*> all;
  panel.gameObject().GetComponentsInChildren(all);
  for (DebuggableBoolGUI* w : all) {
    if (w->groupName == group && w->propertyName == name && !w->gameObject().IsDestroyPending()) return w;
  }
  return nullptr;
}

TEST(LiveDebugEndToEnd, AnAdsSwitchTappedOffInTheOpenConsoleClosesTheGate) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Runtime runtime;
  app::Options options;
  std::string error;
  std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
  ASSERT_TRUE(host) << error;
  const float dt = 1.0f / 60;
  for (int i = 0; i < 5; ++i) runtime.Step(dt);
  AdsManager* gate = AdsManager::Instance();  // the gate as the game reaches it
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(gate->CanDisplayBanner());

  const float height = static_cast<float>(options.height);
  const engine::Vector2 corner{static_cast<float>(options.width) - 20, height - 20};  // the top-right activator
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_TRUE(engine::Input::InjectPointerDown(corner));
    runtime.Step(dt);
    ASSERT_TRUE(engine::Input::InjectPointerUp(corner));
    runtime.Step(dt);
  }
  ASSERT_TRUE(ToviConsole::IsOpen());
  for (int i = 0; i < 3; ++i) runtime.Step(dt);
  DebugPanelWindow* panel = engine::FindFirstObjectOfType<DebugPanelWindow>();
  ASSERT_NE(panel, nullptr) << "the live-debug tab holds the panel";
  ASSERT_NE(Switch(*panel, "CreativeCamera", "GreenBackground"), nullptr) << "the shipped items are listed";
  const std::string topShot = std::string(LIVE_DEBUG_SHOT_DIR) + "/live-debug-open.png";
  ASSERT_TRUE(host->SaveScreenshot(topShot, &error)) << error;

  // Drag the list up, from the panel's lower part, until the switch is on screen.
  const auto onScreen = [&](const engine::RectTransform& r) {
    const engine::Rect b = r.GetWorldBounds();
    return b.min.y > 0 && b.Max().y < height - 200;  // below the console's header
  };
  DebuggableBoolGUI* ads = Switch(*panel, "Ads", "AdsEnabled");
  ASSERT_NE(ads, nullptr);
  for (int drag = 0; drag < 20 && !onScreen(*ads->toggle->rectTransform()); ++drag) {
    // Along the labels' side, where no control takes the drag and the list itself scrolls.
    const engine::Vector2 from{20, 150};
    engine::Input::InjectPointerDown(from);
    runtime.Step(dt);
    for (int step = 1; step <= 10; ++step) {
      engine::Input::InjectPointerMove(from + engine::Vector2(0, 40.0f * step));
      runtime.Step(dt);
    }
    engine::Input::InjectPointerUp(from + engine::Vector2(0, 400));
    runtime.Step(dt);
    ads = Switch(*panel, "Ads", "AdsEnabled");
    ASSERT_NE(ads, nullptr);
  }
  ASSERT_TRUE(onScreen(*ads->toggle->rectTransform())) << "the list scrolls to its last group";
  EXPECT_TRUE(gate->AdsEnabled) << "scrolling over the switches flips none";
  ASSERT_TRUE(ads->toggle->IsOn());

  const engine::Vector2 at = ads->toggle->rectTransform()->GetWorldBounds().Center();
  engine::Input::InjectPointerDown(at);
  runtime.Step(dt);
  engine::Input::InjectPointerUp(at);
  runtime.Step(dt);
  EXPECT_FALSE(gate->AdsEnabled);
  EXPECT_FALSE(gate->CanDisplayBanner());
  runtime.Step(dt);
  EXPECT_FALSE(ads->toggle->IsOn());
  const std::string adsShot = std::string(LIVE_DEBUG_SHOT_DIR) + "/live-debug-ads-off.png";
  ASSERT_TRUE(host->SaveScreenshot(adsShot, &error)) << error;
  engine::SceneManager::Clear();
}

}  // namespace
