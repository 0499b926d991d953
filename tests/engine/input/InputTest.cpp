/*
 * Drives the input state with injected and hand-made SDL events and reads back pointer, keys,
 * text, wheel and clipboard. An event only shows after the next runtime step, so the tests inject,
 * step and then check. Down, up, text and scroll last for one frame, while held states stay until
 * released. Input is static and shared, so the fixture resets it on both sides of each test.
 * Screen and device queries are checked on the same headless platform.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/DeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

// Synthetic events travel the real path: SDL's queue, the platform's pump, the input state.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    PlatformConfig config;
    config.headless = true;
    std::string error;
    platform = Platform::Create(config, &error);
    ASSERT_NE(platform, nullptr) << error;
    platform->Attach(runtime);
    // One step before the test body, so that the first injected event is not also the first frame.
    runtime.Step(1.0f / 60);
  }
  // Runs before the fixture's members are destroyed, so text entry is stopped while the platform
  // still exists.
  void TearDown() override {
    Input::StopTextInput();
    Input::Reset();
  }
  void Step() { runtime.Step(1.0f / 60); }
  // Members are destroyed in reverse order, so the platform goes before the runtime it is attached
  // to.
  Runtime runtime;
  std::unique_ptr<Platform> platform;
};

TEST_F(InputTest, PointerGoesDownHoldsMovesAndGoesUp) {
  ASSERT_TRUE(Input::InjectPointerDown({100, 200}));
  EXPECT_FALSE(Input::PointerHeld()) << "events wait for the next frame's pump";
  Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_FALSE(Input::PointerUp());
  EXPECT_EQ(Input::PointerPosition(), Vector2(100, 200)) << "pixels, origin bottom-left";
  // The press puts the pointer at a new place, yet that jump is not reported as movement.
  EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0));

  Input::InjectPointerMove({130, 190});
  Step();
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  // From (100, 200) to (130, 190): 30 to the right and 10 down, as y grows upwards.
  EXPECT_EQ(Input::PointerDelta(), Vector2(30, -10));

  Step();
  EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0)) << "no movement this frame";

  Input::InjectPointerUp({130, 190});
  Step();
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  Step();
  EXPECT_FALSE(Input::PointerUp());
}

// Down and up record that something happened during the frame, while held is the state at its end.
// A quick tap must therefore be looked for through down or up.
TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
  Input::InjectPointerDown({10, 10});
  Input::InjectPointerUp({10, 10});
  Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, KeysHeldPressedAndReleased) {
  Input::InjectKey(Key::LeftControl, true);
  Input::InjectKey(Key::G, true);
  Step();
  EXPECT_TRUE(Input::ControlHeld());
  EXPECT_TRUE(Input::GetKeyDown(Key::G));
  EXPECT_TRUE(Input::GetKey(Key::G));
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetKeyDown(Key::H));
  Input::InjectKey(Key::G, true);  // key repeat is not a new press
  Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::G));
  EXPECT_TRUE(Input::GetKey(Key::G));
  Input::InjectKey(Key::G, false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::G));
  EXPECT_FALSE(Input::GetKey(Key::G));
  EXPECT_TRUE(Input::ControlHeld());
  EXPECT_FALSE(Input::GetKey(Key::None));
  // A value outside the known keys is refused with false instead of being queued.
  EXPECT_FALSE(Input::InjectKey(static_cast<Key>(9999), true));
}

TEST_F(InputTest, TextArrivesOnlyWhileTextEntryIsOn) {
  // Text sent before entry starts is dropped, not kept: it is missing from this frame and from the
  // string checked after StartTextInput.
  Input::InjectText("12");
  Step();
  EXPECT_EQ(Input::InputString(), "");
  Input::StartTextInput();
  // Longer than one event holds, with a character of two bytes on the cut.
  const std::string text = "0123456789012345678901234567890\xC3\xA9-4.5";
  // 31 digits, two bytes for the accented letter and four more characters make 37 bytes. The
  // pieces must join within one frame into the same bytes.
  Input::InjectText(text);
  Step();
  EXPECT_EQ(Input::InputString(), text);
  Step();
  EXPECT_EQ(Input::InputString(), "") << "the text of one frame";
}

TEST_F(InputTest, FocusLossReleasesHeldInput) {
  Input::InjectPointerDown({5, 5});
  Input::InjectKey(Key::Space, true);
  Step();
  ASSERT_TRUE(Input::PointerHeld());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Goes straight into SDL's queue, as the platform would receive it from the system. No release
  // events follow, so the pointer's release must come from the focus loss itself.
  SDL_PushEvent(&e);
  Step();
  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::GetKey(Key::Space));
  Application::ClearQuitRequest();  // focus back to the default for other tests
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointer) {
  // SDL gives finger positions as fractions of the window, with y counted from the top.
  auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);  // a second finger does not take over
  Step();
  EXPECT_TRUE(Input::IsTouch());
  // On the 540 by 960 screen, x is 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720.
  EXPECT_EQ(Input::PointerPosition(), Vector2(270, 720));  // y flipped: 0.25 from the top
  // Lifting the second finger must not end the press that the first one still holds.
  finger(SDL_FINGERUP, 2, 0.9f, 0.9f);
  Step();
  EXPECT_TRUE(Input::PointerHeld());
  finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  Step();
  EXPECT_TRUE(Input::PointerUp());
}

TEST_F(InputTest, ScreenDeviceAndMemory) {
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 540, 960}));
  const DeviceInfo& info = DeviceInfo::Get();
  EXPECT_GT(info.processorCount, 0);
  EXPECT_GT(info.systemMemoryMegabytes, 0);
  EXPECT_FALSE(info.deviceName.empty());
  EXPECT_FALSE(info.operatingSystem.empty());
  EXPECT_EQ(info.graphicsDeviceType, "Null");
  // At least one mebibyte, a loose bound that catches a zero or a value in the wrong unit.
  EXPECT_GT(MemoryStats::ResidentBytes(), 1u << 20);
  EXPECT_GE(MemoryStats::VirtualBytes(), MemoryStats::ResidentBytes());
}

// A plain TEST without the fixture, so no platform is created here and injection has to report
// failure.
TEST(InputWithoutPlatformTest, InjectionNeedsAnEventQueue) {
  EXPECT_FALSE(Input::InjectPointerDown({1, 1}));
  EXPECT_FALSE(Input::InjectKey(Key::A, true));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(InputTest, WheelStepsNavigationKeysAndClipboard) {
  ASSERT_TRUE(Input::InjectScroll({0, 2}));
  ASSERT_TRUE(Input::InjectScroll({0, 1.5f}));
  for (Key key : {Key::Home, Key::End, Key::PageUp, Key::PageDown}) ASSERT_TRUE(Input::InjectKey(key, true));
  Step();
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3.5f)) << "a frame's wheel events add up";
  for (Key key : {Key::Home, Key::End, Key::PageUp, Key::PageDown}) EXPECT_TRUE(Input::GetKeyDown(key));
  Step();
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0)) << "scrolling lasts one frame";
  // The keys were not released, so they stay held after the frame that reported them as pressed.
  EXPECT_TRUE(Input::GetKey(Key::PageDown));
  EXPECT_FALSE(Input::GetKeyDown(Key::PageDown));

  Input::SetClipboardText("[warning] slow frame");
  EXPECT_EQ(Input::GetClipboardText(), "[warning] slow frame");
}

}  // namespace
}  // namespace engine
