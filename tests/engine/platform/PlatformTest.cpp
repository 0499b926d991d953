/*
 * Pushes SDL events into the process-wide queue of a windowless platform and checks what a runtime
 * step makes of them. The fixture creates the platform and attaches it to its own Runtime; a test
 * then pushes events, steps, and reads the outcome from the static Application and Platform state
 * or from listeners. Because a quit request is static, the fixture clears it before and after its
 * tests. The creation test stands outside the fixture, since it has to make the first platform
 * itself.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

void PushWindowEvent(Uint8 kind) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  // SDL_PushEvent returns 1 for a queued event, 0 for a filtered one and a negative value on
  // error. A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ClearQuitRequest();
    PlatformConfig config;
    config.headless = true;
    config.width = 300;
    config.height = 500;
    std::string error;
    platform = Platform::Create(config, &error);
    ASSERT_NE(platform, nullptr) << error;
    platform->Attach(runtime);
  }
  void TearDown() override { Application::ClearQuitRequest(); }
  Runtime runtime;
  // Declared after runtime, so it is destroyed first, while the Runtime it was attached to still
  // exists.
  std::unique_ptr<Platform> platform;
};

TEST_F(HeadlessPlatformTest, NoVideoButTheConfiguredScreen) {
  EXPECT_TRUE(platform->IsHeadless());
  EXPECT_FALSE(platform->HasGraphics());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(Platform::ScreenWidth(), 300);
  EXPECT_EQ(Platform::ScreenHeight(), 500);
  EXPECT_EQ(Application::Platform(), RuntimePlatform::Headless);
  EXPECT_EQ(Platform::Current(), platform.get());
}

TEST_F(HeadlessPlatformTest, FocusAndCloseBecomeApplicationNotifications) {
  std::vector<std::string> seen;
  // Both lambdas capture seen by reference, so they are removed by id before it goes out of scope.
  const int focusId = Application::AddFocusListener([&](bool focus) { seen.push_back(focus ? "focus" : "blur"); });
  const int quitId = Application::AddQuitListener([&] { seen.push_back("quit"); });
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  runtime.Step(1.0f / 60);
  EXPECT_FALSE(Application::HasFocus());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(Application::HasFocus());
  EXPECT_FALSE(Application::IsQuitRequested());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(seen, (std::vector<std::string>{"blur", "focus", "quit"}));
  Application::RemoveListener(focusId);
  Application::RemoveListener(quitId);
}

TEST_F(HeadlessPlatformTest, QuitEventStopsTheLoopOnce) {
  int quits = 0;
  const int id = Application::AddQuitListener([&] { ++quits; });
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_QUIT;
  // Both events are queued ahead of a single step, so a count of 1 shows that the second one does
  // not notify the listener again.
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(quits, 1);
  Application::RemoveListener(id);
}

TEST_F(HeadlessPlatformTest, ListenersSeeEveryEventAfterTheFrameBegins) {
  struct Recorder : PlatformEventListener {
    std::vector<std::string> log;
    void OnFrameBegin() override { log.push_back("begin"); }
    void OnPlatformEvent(const SDL_Event& e) override { log.push_back(e.type == SDL_KEYDOWN ? "key" : "other"); }
  } recorder;
  Platform::AddListener(&recorder);
  Platform::AddListener(&recorder);  // once only
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  SDL_PushEvent(&e);
  runtime.Step(1.0f / 60);
  // The list holds a pointer to a local object, so it has to come off before recorder dies. The
  // step after it must add no second "begin".
  Platform::RemoveListener(&recorder);
  runtime.Step(1.0f / 60);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "key"}));
}

TEST(PlatformCreateTest, RefusesBadSizesAndASecondPlatform) {
  std::string error;
  PlatformConfig bad;
  bad.headless = true;
  bad.width = 0;
  EXPECT_EQ(Platform::Create(bad, &error), nullptr);
  EXPECT_NE(error.find("size"), std::string::npos);

  PlatformConfig ok;
  ok.headless = true;
  auto first = Platform::Create(ok, &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(Platform::Create(ok, &error), nullptr);
  EXPECT_NE(error.find("already"), std::string::npos);
  first.reset();
  EXPECT_EQ(Platform::Current(), nullptr);
  EXPECT_EQ(Platform::ScreenWidth(), 540) << "the default window size without a platform";
  EXPECT_EQ(Platform::ScreenHeight(), 960);
}

}  // namespace
}  // namespace engine
