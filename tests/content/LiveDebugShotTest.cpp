// The property panel drawn through the real GL path at the phone size (540x960), written as a
// PNG for a look, with its toggles and header checked in the picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"
#include "console/core/ReflectionCore.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "content/LiveDebugContent.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/engine/ui/OffscreenGl.h"

using namespace engine;

namespace {
// Two reflected components are scanned into the debug registry, the live panel is built from that
// registry on a phone-sized canvas, and a few frames are drawn into an offscreen framebuffer. The
// pixels are read back, saved, and sampled at the screen rectangles of the toggles and the first
// header. This works because canvas units, framebuffer pixels and the read-back array share one
// size and a bottom-left origin. Order matters: GL context, runtime and screen size first, then
// the registry, then the panel that shows it.
constexpr int kWidth = 540, kHeight = 960;

// Three flags are on and one is off, so the pixel check meets both a drawn check mark and an empty
// box.
struct ShotAds : Component {
  bool InterstitialEnabled = true;
  bool RewardedEnabled = false;
  bool BannersEnabled = true;
  bool AdsEnabled = true;
};

// Each member brings a different kind of row to the panel. The picked name has a getter and no
// setter, which leaves it read-only.
struct ShotCamera : Component {
  float FieldOfView = 60;
  int Steps = 12;
  Vector3 AbsolutePosition{12.5f, -3, 140.25f};
  JoystickData offset;
  ZoomSliderData zoom;
  Color GreenBackgroundColor{0, 177 / 255.0f, 64 / 255.0f, 1};
  std::string GetPickedObjectName() const { return "Tower_12"; }
  void Reset() {}
};

}  // namespace

// The two group names give the panel its two groups, and the four Ads flags are its only toggles;
// the counts asserted in the test rest on both.
DEBUGGABLE_TYPE(ShotAds, DEBUGGABLE_FIELD(InterstitialEnabled, "Ads"), DEBUGGABLE_FIELD(RewardedEnabled, "Ads"),
                DEBUGGABLE_FIELD(BannersEnabled, "Ads"), DEBUGGABLE_FIELD(AdsEnabled, "Ads"))
DEBUGGABLE_TYPE(ShotCamera, DEBUGGABLE_FIELD(FieldOfView, "CreativeCamera"), DEBUGGABLE_FIELD(Steps, "CreativeCamera"),
                DEBUGGABLE_FIELD(AbsolutePosition, "CreativeCamera"), DEBUGGABLE_FIELD(offset, "CreativeCamera"),
                DEBUGGABLE_FIELD(zoom, "CreativeCamera"), DEBUGGABLE_FIELD(GreenBackgroundColor, "CreativeCamera"),
                DEBUGGABLE_PROPERTY(PickedObjectName, "CreativeCamera"), DEBUGGABLE_ACTION(Reset, "CreativeCamera"))

namespace {

struct Pixel {
  int r, g, b;
};

TEST(LiveDebugShot, PanelAtPhoneSizeShowsHeadersTogglesAndFields) {
  OffscreenGl gl(kWidth, kHeight, "panel");
  ASSERT_TRUE(gl.error.empty()) << "no offscreen GL context: " << gl.error;
  Runtime runtime;
  UiSystem ui(runtime);
  ui.EnableRendering();
  Canvas::SetScreenSize(kWidth, kHeight);
  DebugConsole::ClearForTests();

  GameObject::Create("ads")->AddComponent<ShotAds>();
  GameObject::Create("camera")->AddComponent<ShotCamera>();
  ReflectionCore::LoadDebuggableData(
      {DebuggableModule{"shot", {DebuggableTypeOf<ShotAds>(), DebuggableTypeOf<ShotCamera>()}}});
  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();
  DebugPanelWindow* panel = content::BuildLiveDebugPanel(static_cast<RectTransform&>(canvasObject->transform()));

  glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
  for (int i = 0; i < 3; ++i) {
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    runtime.Step(1.0f / 60);
  }
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const std::string path = std::string(PANEL_SCREENSHOT_DIR) + "/live_debug_panel.png";
  stbi_flip_vertically_on_write(1);
  ASSERT_TRUE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4));
  std::printf("screenshot: %s\n", path.c_str());

  auto at = [&](Vector2 p) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const uint8_t* q = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return Pixel{q[0], q[1], q[2]};
  };
  // Find the widgets and header on screen, then check what was drawn there.
  std::vector<DebuggableBoolGUI*> toggles;
  panel->gameObject().GetComponentsInChildren(toggles);
  ASSERT_EQ(toggles.size(), 4u);
  for (DebuggableBoolGUI* t : toggles) {
    const Rect check = static_cast<RectTransform&>(t->toggle->graphic->transform()).GetWorldBounds();
    ASSERT_GT(check.size.x, 12) << "a check mark at least 12 px across at phone size";
    const Pixel p = at(check.Center());
    if (t->toggle->IsOn()) {
      EXPECT_GT(p.b, 180) << t->propertyName << " on: the accent-coloured check shows";
    } else {
      EXPECT_LT(p.b, 60) << t->propertyName << " off: the empty box shows";
    }
    const Rect row = t->rectTransform()->GetWorldBounds();
    EXPECT_GE(row.size.y, 48) << "a thumb-sized row";
  }
  std::vector<DebuggableGroupGUI*> groups;
  panel->gameObject().GetComponentsInChildren(groups);
  ASSERT_EQ(groups.size(), 2u);
  const Rect header = static_cast<RectTransform&>(groups[0]->toggle->transform()).GetWorldBounds();
  EXPECT_GE(header.size.y, 44) << "a thumb-sized header";
  const Pixel h = at(header.min + Vector2(header.size.x - 8, header.size.y / 2));
  EXPECT_NEAR(h.r, 48, 10);
  EXPECT_NEAR(h.g, 59, 10);
  EXPECT_NEAR(h.b, 82, 10);

  // Scrolled to the end: the read-only text and the action button.
  panel->GetComponent<ScrollRect>()->SetNormalizedPosition({0, 1});
  glClear(GL_COLOR_BUFFER_BIT);
  runtime.Step(1.0f / 60);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const std::string end = std::string(PANEL_SCREENSHOT_DIR) + "/live_debug_panel_end.png";
  ASSERT_TRUE(stbi_write_png(end.c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4));
  std::printf("screenshot: %s\n", end.c_str());

  // The Ads group collapsed: its arrow points right, the open one's down. The triangle's tip is
  // the lit side: most of its lit pixels lie right of its middle when it points right.
  panel->GetComponent<ScrollRect>()->SetNormalizedPosition({0, 0});
  groups[0]->toggle->SetIsOn(false);
  glClear(GL_COLOR_BUFFER_BIT);
  runtime.Step(1.0f / 60);
  runtime.Step(1.0f / 60);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const std::string collapsed = std::string(PANEL_SCREENSHOT_DIR) + "/live_debug_panel_collapsed.png";
  ASSERT_TRUE(stbi_write_png(collapsed.c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4));
  std::printf("screenshot: %s\n", collapsed.c_str());
  const auto litSides = [&](const DebuggableGroupGUI& group, int& left, int& right, int& below, int& above) {
    const Rect arrow = static_cast<RectTransform&>(*group.toggle->transform().Find("Arrow")).GetWorldBounds();
    const Vector2 mid = arrow.Center();
    left = right = below = above = 0;
    for (int y = static_cast<int>(arrow.min.y); y < static_cast<int>(arrow.Max().y); ++y) {
      for (int x = static_cast<int>(arrow.min.x); x < static_cast<int>(arrow.Max().x); ++x) {
        if (at({static_cast<float>(x), static_cast<float>(y)}).b < 180) continue;  // the accent colour
        (x < mid.x ? left : right) += 1;
        (y < mid.y ? below : above) += 1;
      }
    }
  };
  int left = 0, right = 0, below = 0, above = 0;
  litSides(*groups[0], left, right, below, above);
  EXPECT_GT(left, right) << "closed: a right-pointing triangle has its broad side on the left";
  litSides(*groups[1], left, right, below, above);
  EXPECT_GT(above, below) << "open: a down-pointing triangle has its broad side on top";
  DebugConsole::ClearForTests();
}

}  // namespace
