// The game's X window destroyed under it, as `xdotool windowclose` or a window manager's kill does,
// in a real X server (run through WithXvfb.sh). The GL driver asks the server for the window's
// size before a frame's first draw into it; a destroyed window has none, and the driver then
// draws a whole frame into buffers it sized from nothing: a corrupted heap that crashed the game
// as it shut down. So no frame may draw into the window once the server destroyed it, whether the
// destroy came between two frames or during a frame's update, and the game quits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/EngineHost.h"
#include "engine/core/Engine.h"
#include "engine/core/LogHistory.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "tests/app/GameStart.h"
#include "tests/engine/render/GlTestSupport.h"

// Last: Xlib's macros (None, Bool...) must not meet the engine's headers.
#include <X11/Xlib.h>
#include <epoxy/glx.h>

namespace {

// Destroys a window from a connection of its own, as another client does, and waits until the
// server did it.
void DestroyFromOutside(unsigned long window) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XDestroyWindow(other, window);
  XSync(other, False);
  XCloseDisplay(other);
}

// Notes the drawable the GL context draws into, in the render stage just before the 3D view is
// drawn; on request, destroys the game's window during the frame's update.
class Probe : public engine::System {
 public:
  static constexpr int kOrder = engine::RenderSystem::kRenderOrder - 1;
  void AfterUpdate() override {
    if (destroyDuringUpdate == 0) return;
    DestroyFromOutside(destroyDuringUpdate);
    destroyDuringUpdate = 0;
  }
  void Render() override { drawnInto = glXGetCurrentDrawable(); }

  unsigned long destroyDuringUpdate = 0;
  GLXDrawable drawnInto = 0;
};

enum class When { BetweenFrames, DuringUpdate };

class WindowLoss : public testing::TestWithParam<When> {
 protected:
  void TearDown() override { engine::Application::ClearQuitRequest(); }
};

TEST_P(WindowLoss, NoFrameDrawsIntoTheDestroyedWindowAndTheGameQuits) {
  SavedGame saved(0, 0);
  engine::Runtime runtime;
  app::Options options;  // a real window
  std::string error;
  std::unique_ptr<app::EngineHost> host = StartGame(runtime, options, &error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->IsWindowed()) << "needs an X display (WithXvfb.sh)";
  Probe probe;
  runtime.AddSystem(&probe, Probe::kOrder);
  for (int i = 0; i < 10; ++i) runtime.Step(1.0f / 60);
  const GLXDrawable window = probe.drawnInto;
  ASSERT_NE(window, 0u) << "the title screen is drawn into the window";
  const uint64_t errorsBefore = engine::LogHistory::TotalCount(engine::LogType::Error);

  if (GetParam() == When::BetweenFrames) {
    DestroyFromOutside(window);
  } else {
    probe.destroyDuringUpdate = window;
  }
  runtime.Step(1.0f / 60);
  EXPECT_NE(probe.drawnInto, window) << "the frame after the destroy drew into the destroyed window";
  EXPECT_NE(probe.drawnInto, 0u) << "the frame still has a drawable to draw into";
  for (int i = 0; i < 3 && !engine::Application::IsQuitRequested(); ++i) {
    runtime.Step(1.0f / 60);
    EXPECT_NE(probe.drawnInto, window);
  }
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_EQ(engine::LogHistory::TotalCount(engine::LogType::Error), errorsBefore);

  runtime.RemoveSystem(&probe);
  engine::SceneManager::Clear();
  host.reset();  // the GL context and the window go without a fault
}

INSTANTIATE_TEST_SUITE_P(, WindowLoss, testing::Values(When::BetweenFrames, When::DuringUpdate),
                         [](const testing::TestParamInfo<When>& info) {
                           return info.param == When::BetweenFrames ? "BetweenFrames" : "DuringUpdate";
                         });

}  // namespace
