#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/EngineHost.h"
#include "console/core/LogsModule.h"
#include "console/core/ModuleLink.h"
#include "console/core/ToviConsole.h"
#include "console/creatives/CreativeCamera.h"
#include "console/logs/LogList.h"
#include "console/logs/LogViewer.h"
#include "content/Content.h"
#include "content/LogsContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// Offscreen renders of the console's tools in the running game, written next to the test binary
// for a person to look at, and checked where a pixel can say whether it worked.
namespace {

class ConsoleScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    host = app::EngineHost::Create(runtime, options, &error);
    ASSERT_TRUE(host) << error;
    engine::PinGlDriver();
    ASSERT_TRUE(host->HasGraphics()) << "needs SDL_VIDEODRIVER=offscreen";
  }
  void TearDown() override {
    engine::SceneManager::Clear();
    engine::Log::SetEcho(true);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60);
  }
  // The frame on screen, read once: a read of one pixel reads the whole frame, and the checks
  // below look at tens of thousands of pixels.
  struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    engine::Color At(int x, int y) const {  // from the bottom left, as the frame is read
      if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << "pixel " << x << "," << y << " outside the " << width << "x" << height << " frame";
        return {};
      }
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
  };
  static Frame ReadFrame() {
    Frame frame;
    EXPECT_TRUE(engine::RenderSystem::Current()->ReadPixels(frame.rgba, frame.width, frame.height));
    return frame;
  }
  void Save(const std::string& name) {
    std::string error;
    ASSERT_TRUE(host->SaveScreenshot(std::string(CONSOLE_SCREENSHOT_DIR) + "/" + name, &error)) << error;
  }

  engine::Runtime runtime;
  app::Options options;
  // Declared last so that it is destroyed first, before the runtime and options it was created
  // from.
  std::unique_ptr<app::EngineHost> host;
};

TEST_F(ConsoleScreenshot, TheCreativeCameraFliesOverTheGameWithAGreenScreen) {
  content::RegisterScenes();
  engine::SceneManager::LoadSceneNow(0);
  Step(30);
  auto* tool = runtime.FindFirstObjectOfType<CreativeCamera>();
  ASSERT_NE(tool, nullptr) << "the creative tools come up with the first scene";
  tool->SetIsActive(true);
  ASSERT_TRUE(tool->GetIsActive());
  const engine::Color fog = engine::RenderSettings::Get().fogColor;
  tool->SetGreenBackground(true);
  // Up and back from the game's view, looking down the street, tilted up a little over the roofs.
  tool->offset.value = {0, 1};
  tool->zoom.value = -1;
  Step(30);
  tool->offset.value = {0, 0};
  tool->zoom.value = 0;
  tool->pitch.value = -0.5f;
  Step(20);
  tool->pitch.value = 0;
  Step(2);
  Save("creative_green_screen.png");
  const Frame keyedFrame = ReadFrame();
  // The sky is gone: the top corners show the plain green.
  for (const int x : {2, 537}) {
    const engine::Color c = keyedFrame.At(x, 957);
    EXPECT_LT(c.r, 0.05f);
    EXPECT_GT(c.g, 0.95f);
    EXPECT_LT(c.b, 0.05f);
  }
  // Nothing of the fog is left between the green and the city: what the fog hid is key colour too.
  // The street in front keeps its own colours. (Rows above the pale upgrade cards.)
  int foggy = 0, keyed = 0;
  for (int y = 260; y < 960; y += 4) {
    for (int x = 0; x < 540; x += 4) {
      const engine::Color c = keyedFrame.At(x, y);
      foggy += std::abs(c.r - fog.r) < 0.06f && std::abs(c.g - fog.g) < 0.06f && std::abs(c.b - fog.b) < 0.06f;
      keyed += c.r < 0.05f && c.g > 0.95f && c.b < 0.05f;
    }
  }
  std::printf("fog-coloured samples %d, key-coloured %d of %d\n", foggy, keyed, 135 * 175);
  EXPECT_LT(foggy, 10) << "a pale band of fog stays between the green and the city";
  EXPECT_LT(keyed, 135 * 175 * 95 / 100) << "the city is still drawn";
  tool->SetGreenBackground(false);
  Step(1);
  EXPECT_EQ(engine::RenderSettings::Get().fogColor, fog) << "the scene's fog comes back";
  const engine::Color sky = ReadFrame().At(2, 957);
  EXPECT_FALSE(sky.r < 0.05f && sky.g > 0.95f && sky.b < 0.05f) << "switching off brings the sky back";
}

TEST_F(ConsoleScreenshot, TheLogViewerListsTheLog) {
  auto* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Console Canvas");
  canvasObject->AddComponent<engine::Canvas>()->sortOrder = 1000;
  LogViewer* viewer = content::BuildLogViewer(&canvasObject->transform());
  viewer->ShowLogWindow();
  engine::Log::Info("graphics: OpenGL 4.5 core on llvmpipe");
  for (int i = 0; i < 40; ++i) engine::Log::Info("zone " + std::to_string(i) + " streamed in 150 units ahead");
  engine::Log::Warning("Not enough capacity in pool to instantiate : Fire_explosion_2");
  engine::Log::Error("MissingReferenceError in Destroyable.Destroy on Building_17");
  for (int i = 0; i < 3; ++i) engine::Log::Warning("Not enough capacity in pool to instantiate : Fire_explosion_2");
  Step(2);
  // Three warnings follow the error, so among N rows it is row N - 4. This holds only while
  // repeated messages keep separate rows.
  viewer->list->Select(viewer->list->View().Row(viewer->list->View().RowCount() - 4).last);
  Step(2);
  Save("log_viewer.png");
  // One warning before the error and three after it make 4: identical messages are counted singly.
  EXPECT_EQ(viewer->warningCount->GetText(), "4");
  EXPECT_EQ(viewer->errorCount->GetText(), "1");
  EXPECT_NE(viewer->detailText->GetText().find("MissingReferenceError"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ConsoleScreenshot, TheLogsTabInTheOpenConsoleOverTheGame) {
  content::RegisterScenes();
  engine::SceneManager::LoadSceneNow(0);
  Step(20);
  engine::Log::Warning("Not enough capacity in pool to instantiate : Fire_explosion_2");
  auto* console = runtime.FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  LogsModule* logs = nullptr;
  for (const auto& m : console->modules) {
    if (auto* l = dynamic_cast<LogsModule*>(m.Get())) logs = l;
  }
  ASSERT_NE(logs, nullptr);
  console->SetIsOpen(true);
  console->LinkOf(*logs)->toggle->SetIsOn(true);
  auto* viewer = runtime.FindFirstObjectOfType<LogViewer>();
  ASSERT_NE(viewer, nullptr);
  // A command run twice with Collapse on: both answers are listed, long lines wrapped.
  viewer->collapseToggle->SetIsOn(true);
  viewer->Submit("help prefs");
  viewer->Submit("help prefs");
  Step(3);
  Save("console_logs_tab.png");
  EXPECT_TRUE(viewer->IsLogWindowShown());
  EXPECT_FALSE(viewer->popup->activeSelf());

  // Closed again: the viewer goes back to the game with its counter of what is new.
  console->SetIsOpen(false);
  engine::Log::Error("MissingReferenceError in Destroyable.Destroy on Building_17");
  Step(3);
  Save("console_logs_popup.png");
  EXPECT_FALSE(viewer->IsLogWindowShown());
  EXPECT_TRUE(viewer->popup->activeInHierarchy());
  EXPECT_EQ(viewer->popupText->GetText(), "1 new problem");
}

}  // namespace
