// The console in the running game: a triple tap on its hidden corner, pushed into the platform's
// real event queue, opens it over the game; the rendered frame shows it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/EngineHost.h"
#include "console/core/ToviConsole.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/app/GameStart.h"


namespace {

struct Picture {
  int width = 0, height = 0;
  unsigned char* pixels = nullptr;
  explicit Picture(const std::string& path) {
    int channels = 0;
    pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
  }
  ~Picture() { stbi_image_free(pixels); }
  // RGB at (x, y) from the top-left corner.
  const unsigned char* Pixel(int x, int y) const { return pixels + (static_cast<size_t>(y) * width + x) * 3; }
};

TEST(ConsoleEndToEnd, ATripleTapOnTheHiddenCornerOpensTheConsoleInTheRunningGame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Runtime runtime;
  app::Options options;
  std::string error;
  std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->HasGraphics());
  const float dt = 1.0f / 60;
  for (int i = 0; i < 5; ++i) runtime.Step(dt);
  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  ASSERT_FALSE(ToviConsole::IsOpen());
  const std::string closedShot = std::string(CONSOLE_SCREENSHOT_DIR) + "/console-closed.png";
  ASSERT_TRUE(host->SaveScreenshot(closedShot, &error)) << error;

  // The activator is the top-right 100 units of a 1080-wide canvas: 50 pixels of a 540 window.
  const engine::Vector2 corner{static_cast<float>(options.width) - 20, static_cast<float>(options.height) - 20};
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_TRUE(engine::Input::InjectPointerDown(corner));
    runtime.Step(dt);
    ASSERT_TRUE(engine::Input::InjectPointerUp(corner));
    runtime.Step(dt);
  }
  EXPECT_TRUE(ToviConsole::IsOpen());
  EXPECT_EQ(console->moduleHeader->GetText(), "Live Debug");
  for (int i = 0; i < 3; ++i) runtime.Step(dt);
  const std::string openShot = std::string(CONSOLE_SCREENSHOT_DIR) + "/console-open.png";
  ASSERT_TRUE(host->SaveScreenshot(openShot, &error)) << error;

  // The window's header bar now spans the top of the game view, in its own colour.
  Picture closed(closedShot), open(openShot);
  ASSERT_TRUE(closed.pixels && open.pixels);
  const int headerX = open.width * 3 / 5, headerY = 4;
  const unsigned char* bar = open.Pixel(headerX, headerY);
  EXPECT_NEAR(bar[0], 31, 6);  // the bar's (0.12, 0.14, 0.19)
  EXPECT_NEAR(bar[1], 36, 6);
  EXPECT_NEAR(bar[2], 48, 6);
  const unsigned char* before = closed.Pixel(headerX, headerY);
  EXPECT_GT(std::abs(before[0] - bar[0]) + std::abs(before[1] - bar[1]) + std::abs(before[2] - bar[2]), 12);

  // The menu button slides the window right to show the tabs; a tap on a tab switches the module.
  const auto tapAt = [&](engine::Vector2 p) {
    engine::Input::InjectPointerDown(p);
    runtime.Step(dt);
    engine::Input::InjectPointerUp(p);
    runtime.Step(dt);
  };
  const float top = static_cast<float>(options.height);
  tapAt({35, top - 35});  // canvas (70, top - 70): the menu button
  for (int i = 0; i < 10; ++i) runtime.Step(dt);
  EXPECT_TRUE(console->IsMenuOpen());
  EXPECT_FLOAT_EQ(console->consoleRoot->GetOffsetMin().x, 400);
  tapAt({100, top - 177});  // the second tab, 354 canvas units from the top
  EXPECT_EQ(console->moduleHeader->GetText(), "System Info");
  for (int i = 0; i < 2; ++i) runtime.Step(dt);
  ASSERT_TRUE(host->SaveScreenshot(std::string(CONSOLE_SCREENSHOT_DIR) + "/console-system-info.png", &error)) << error;
  tapAt({235, top - 35});  // the menu button, now 400 units to the right
  for (int i = 0; i < 10; ++i) runtime.Step(dt);
  EXPECT_FLOAT_EQ(console->consoleRoot->GetOffsetMin().x, 0);

  // Two taps and a third after more than a second close nothing; a quick triple tap closes.
  for (int tap = 0; tap < 3; ++tap) {
    engine::Input::InjectPointerDown(corner);
    runtime.Step(dt);
    engine::Input::InjectPointerUp(corner);
    for (int frame = 0; frame < (tap == 1 ? 72 : 1); ++frame) runtime.Step(dt);  // 1.2 s after the second
  }
  EXPECT_TRUE(ToviConsole::IsOpen());
  for (int frame = 0; frame < 72; ++frame) runtime.Step(dt);  // the last tap expires too
  for (int tap = 0; tap < 3; ++tap) {
    engine::Input::InjectPointerDown(corner);
    runtime.Step(dt);
    engine::Input::InjectPointerUp(corner);
    runtime.Step(dt);
  }
  EXPECT_FALSE(ToviConsole::IsOpen());

  // Pinned from the header, the property panel stays over the game after the console closes.
  for (int frame = 0; frame < 72; ++frame) runtime.Step(dt);
  const auto tripleTap = [&] {
    for (int tap = 0; tap < 3; ++tap) tapAt(corner);
  };
  tripleTap();
  ASSERT_TRUE(ToviConsole::IsOpen());
  tapAt({35, top - 35});  // the menu, then the first tab (which slides the menu back in)
  for (int i = 0; i < 10; ++i) runtime.Step(dt);
  tapAt({100, top - 110});
  for (int i = 0; i < 10; ++i) runtime.Step(dt);
  ToviConsoleModule* panel = console->CurrentModule();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->moduleName, "Live Debug");
  tapAt({355, top - 35});  // the pin toggle, canvas x 600-820
  EXPECT_TRUE(panel->KeepInGame);
  for (int frame = 0; frame < 72; ++frame) runtime.Step(dt);
  tripleTap();
  EXPECT_FALSE(ToviConsole::IsOpen());
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  EXPECT_EQ(panel->transform().GetParent()->gameObject().name, "LiveDebugInGame");
  for (int i = 0; i < 3; ++i) runtime.Step(dt);
  ASSERT_TRUE(host->SaveScreenshot(std::string(CONSOLE_SCREENSHOT_DIR) + "/console-pinned.png", &error)) << error;
  engine::SceneManager::Clear();
}

}  // namespace
