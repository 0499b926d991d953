// A developer's pinned console tools over the running game, rendered offscreen in portrait and in
// landscape: what they cover must never be what the player reads or presses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/EngineHost.h"
#include "console/core/LiveDebugModule.h"
#include "console/core/ModuleLink.h"
#include "console/core/PerformanceModule.h"
#include "console/core/ToviConsole.h"
#include "console/performance/PerformanceManager.h"
#include "content/PerformanceContent.h"
#include "content/SceneRefs.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/PlayerController.h"
#include "game/UIManager.h"
#include "tests/app/GameStart.h"

namespace {

struct Screen {
  int width, height;
  const char* name;
};

engine::Rect BoundsOf(const engine::Transform& t) {
  return static_cast<const engine::RectTransform&>(t).GetWorldBounds();
}
engine::Rect BoundsOf(const engine::Component& c) { return BoundsOf(c.transform()); }

// Named in the test's output by its orientation.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.name << " " << s.width << "x" << s.height; }

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

std::string Describe(const engine::Rect& r) {
  return "x " + std::to_string(int(r.min.x)) + "-" + std::to_string(int(r.Max().x)) + ", y " +
         std::to_string(int(r.min.y)) + "-" + std::to_string(int(r.Max().y));
}

class PinnedTools : public testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    game_ = std::make_unique<GameOnSave>(0, 10, "{}");
    app::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    std::string error;
    if (!game_->Start(options, &error) || !game_->host->HasGraphics()) {
      GTEST_SKIP() << "no offscreen GL context: " << error;
    }
    Frames(2);
    console_ = engine::FindFirstObjectOfType<ToviConsole>();
    ASSERT_NE(console_, nullptr);
  }
  void TearDown() override { game_.reset(); }
  void Frames(int n) { game_->Frames(n); }

  // Pinned as a developer does it: the module's tab in the open console, its Pin, the console closed.
  template <class TModule>
  TModule* Pin() {
    TModule* module = nullptr;
    for (const auto& m : console_->modules) {
      if (auto* p = dynamic_cast<TModule*>(m.Get())) module = p;
    }
    if (!module) return nullptr;
    console_->SetIsOpen(true);
    console_->LinkOf(*module)->toggle->SetIsOn(true);
    console_->OnModulePinToggle(true);
    console_->SetIsOpen(false);
    Frames(2);
    return module;
  }
  void Screenshot(const std::string& what) {
    const std::string path = std::string(PINNED_SHOT_DIR) + "/" + what + "_" + GetParam().name + ".png";
    std::string error;
    EXPECT_TRUE(game_->host->SaveScreenshot(path, &error)) << error;
    std::printf("screenshot: %s\n", path.c_str());
  }
  void StartLevel() {
    game_->Tap(BoundsOf(*content::SceneRefs::Current().startButton).Center());
    Frames(10);
    EXPECT_FALSE(content::SceneRefs::Current().startButton->gameObject().activeInHierarchy()) << "no level started";
  }

  std::unique_ptr<GameOnSave> game_;
  ToviConsole* console_ = nullptr;
};

// The combo at its biggest (x40 and more: scale 1.4) with the whole overlay pinned: every module
// of the overlay stays clear of the combo's letters, and so do the HUD's top controls.
TEST_P(PinnedTools, ThePinnedOverlayLeavesTheComboClear) {
  ASSERT_NE(Pin<PerformanceModule>(), nullptr);
  PerformanceManager* overlay = content::PerformanceOverlay();
  ASSERT_NE(overlay, nullptr);
  overlay->SetPreset(PerformanceManager::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
  StartLevel();
  auto* hud = engine::FindFirstObjectOfType<UIManager>();
  ASSERT_NE(hud, nullptr);
  hud->UpgradeCombo(40);
  Frames(20);  // the pulse has settled
  Screenshot("combo_with_overlay");

  // Where the combo's letters are: its text's lines, centred in the scaled text rectangle.
  engine::Text& text = *hud->comboText;
  const engine::Rect box = BoundsOf(text);
  const float toWorld = box.size.x / static_cast<engine::RectTransform&>(text.transform()).GetRect().size.x;
  const engine::Vector2 ink = engine::Vector2(text.PreferredWidth(), text.PreferredHeight()) * toWorld;
  const engine::Rect letters{box.Center() - ink * 0.5f, ink};
  ASSERT_GT(letters.size.x, 0);
  for (const char* module : {"FPS", "RAM", "Audio"}) {
    engine::Transform* m = overlay->transform().Find(module);
    ASSERT_NE(m, nullptr) << module;
    ASSERT_TRUE(m->gameObject().activeInHierarchy()) << module;
    const engine::Rect r = static_cast<engine::RectTransform&>(*m).GetWorldBounds();
    EXPECT_FALSE(Overlap(r, letters)) << "the overlay's " << module << " (" << Describe(r) << ") covers the combo ("
                                      << Describe(letters) << ")";
  }
  for (const char* control : {"Money", "ProgressBar", "Goal"}) {
    engine::GameObject* o = game_->runtime.FindGameObject(control);
    ASSERT_NE(o, nullptr) << control;
    EXPECT_FALSE(Overlap(BoundsOf(o->transform()), letters)) << "the combo covers the " << control;
  }
  EXPECT_LE(letters.Max().y, static_cast<float>(GetParam().height)) << "the combo runs off the top";
}

// The end screen with the whole overlay pinned: the card (the level, the coins won, CONTINUE)
// shows whole beside or above the overlay.
TEST_P(PinnedTools, ThePinnedOverlayLeavesTheEndScreensCardClear) {
  ASSERT_NE(Pin<PerformanceModule>(), nullptr);
  PerformanceManager* overlay = content::PerformanceOverlay();
  ASSERT_NE(overlay, nullptr);
  overlay->SetPreset(PerformanceManager::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
  StartLevel();
  PlayerController::Instance->ReduceSize(1e6f);  // the level ends
  Frames(90);
  Screenshot("end_with_overlay");
  engine::Button* cont = content::SceneRefs::Current().continueButton.Get();
  ASSERT_NE(cont, nullptr);
  const engine::Rect card = BoundsOf(*cont->transform().GetParent());
  for (const char* module : {"FPS", "RAM", "Audio"}) {
    engine::Transform* m = overlay->transform().Find(module);
    ASSERT_NE(m, nullptr) << module;
    const engine::Rect r = BoundsOf(*m);
    EXPECT_FALSE(Overlap(r, card)) << "the overlay's " << module << " (" << Describe(r) << ") covers the card ("
                                   << Describe(card) << ")";
    EXPECT_GE(r.min.y, -0.5f) << module << " runs off the screen";
  }
}

// The end screen with the property panel pinned: the whole card shows and a finger's tap on
// CONTINUE (through the platform's event queue) goes on to the next level.
TEST_P(PinnedTools, ThePinnedPanelLeavesTheEndScreenAndItsContinueClear) {
  LiveDebugModule* panel = Pin<LiveDebugModule>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject().activeInHierarchy());
  StartLevel();
  PlayerController::Instance->ReduceSize(1e6f);  // the level ends
  Frames(90);                                    // the card has popped in
  Screenshot("end_with_panel");
  engine::Button* cont = content::SceneRefs::Current().continueButton.Get();
  ASSERT_NE(cont, nullptr);
  ASSERT_TRUE(cont->gameObject().activeInHierarchy());
  const engine::Rect card = BoundsOf(*cont->transform().GetParent());
  const engine::Rect shown = BoundsOf(*panel);
  EXPECT_FALSE(Overlap(shown, card)) << "the panel (" << Describe(shown) << ") covers the end screen's card ("
                                     << Describe(card) << ")";
  EXPECT_GT(shown.size.x * shown.size.y, 0.12f * GetParam().width * GetParam().height)
      << "the panel is still of use: " << Describe(shown);
  game_->Tap(BoundsOf(*cont).Center());
  Frames(3);
  // CONTINUE reloads the scene: the next level waits on its title screen.
  const content::SceneRefs& next = content::SceneRefs::Current();
  ASSERT_TRUE(next.startButton && next.continueButton) << "the tap on CONTINUE did not reach it";
  EXPECT_TRUE(next.startButton->gameObject().activeInHierarchy()) << "the tap on CONTINUE did not reach it";
  EXPECT_FALSE(next.continueButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->gameObject().activeInHierarchy()) << "the panel stays pinned over the next level";
}

// The open console is as big on a screen wider than tall as in portrait: its header keeps its
// height in pixels (140 canvas units at the HUD's scale of the 540-pixel side), so the page below
// it shows more than one widget.
TEST_P(PinnedTools, TheOpenConsoleKeepsItsSizeInEitherOrientation) {
  console_->SetIsOpen(true);
  Frames(3);
  Screenshot("console_open");
  engine::GameObject* header = game_->runtime.FindGameObject("Header");
  ASSERT_NE(header, nullptr);
  EXPECT_NEAR(BoundsOf(header->transform()).size.y, 70, 1);
  console_->SetIsOpen(false);
}

INSTANTIATE_TEST_SUITE_P(Orientations, PinnedTools,
                         testing::Values(Screen{540, 960, "portrait"}, Screen{960, 540, "landscape"}),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
