/*
 * Checks the counting of haptic pulses and the rumble they send to a game controller. Haptics is
 * called through static functions, so its switch and counts are shared between tests and the
 * fixture resets them before each one. The first test runs without SDL's controller subsystem; the
 * second attaches virtual controllers whose rumble callback appends each motor strength pair to a
 * vector the test then reads.
 */
#include "engine/haptics/Haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::HapticPulse;
using engine::Haptics;

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Haptics::SetEnabled(true);
    Haptics::ResetCounts();
  }
  // The switch outlives the fixture, so a test that ends with it off must not leave it off for the
  // next.
  void TearDown() override { Haptics::SetEnabled(true); }
};

TEST_F(HapticsTest, PulsesAreCountedPerKindAndTheSwitchStopsThem) {
  Haptics::Light();
  Haptics::Light();
  Haptics::Failure();
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Light), 2);
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Failure), 1);
  EXPECT_EQ(Haptics::PulseCount(), 3);

  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::IsEnabled());
  Haptics::Light();
  Haptics::Pulse(HapticPulse::Failure);
  EXPECT_EQ(Haptics::PulseCount(), 3);

  Haptics::SetEnabled(true);
  Haptics::Pulse(HapticPulse::Failure);
  // One from before the switch went off and one from just now; the pulse sent while off was
  // dropped, not held back for later.
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Failure), 2);
  // Without SDL nothing rumbles, and nothing breaks.
  EXPECT_FALSE(Haptics::HasRumble());
  EXPECT_EQ(Haptics::RumbleCount(), 0);

  Haptics::ResetCounts();
  EXPECT_EQ(Haptics::PulseCount(), 0);
  EXPECT_STREQ(engine::HapticPulseName(HapticPulse::Light), "light");
  EXPECT_STREQ(engine::HapticPulseName(HapticPulse::Failure), "failure");
}

struct Motor {
  Uint16 low;
  Uint16 high;
};

// SDL hands back the pointer stored in desc.userdata, so the vector must outlive the attached
// device. Returning 0 reports success.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<std::vector<Motor>*>(userdata)->push_back({low, high});
  return 0;
}

// SDL's virtual joystick is a real device to the game-controller layer, rumble callback included.
int AttachController(std::vector<Motor>* motors, bool withRumble) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  desc.userdata = motors;
  desc.Rumble = withRumble ? RecordRumble : nullptr;
  return SDL_JoystickAttachVirtualEx(&desc);
}

TEST_F(HapticsTest, PulsesRumbleAnAttachedControllerWhileEnabled) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  EXPECT_FALSE(Haptics::HasRumble());

  std::vector<Motor> motors;
  const int device = AttachController(&motors, true);
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_TRUE(SDL_IsGameController(device));
  EXPECT_TRUE(Haptics::HasRumble());

  Haptics::Light();
  ASSERT_EQ(motors.size(), 1u);
  Haptics::Failure();
  ASSERT_EQ(motors.size(), 2u);
  EXPECT_EQ(Haptics::RumbleCount(), 2);
  EXPECT_GT(motors[0].high, 0);
  EXPECT_GT(motors[1].low, motors[0].low) << "the failure pulse is the heavier one";
  EXPECT_GT(motors[1].high, motors[0].high);

  Haptics::SetEnabled(false);
  Haptics::Light();
  Haptics::Failure();
  EXPECT_EQ(motors.size(), 2u);
  EXPECT_EQ(Haptics::RumbleCount(), 2);
  Haptics::SetEnabled(true);

  // Unplugged: pulses still count, nothing rumbles.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  SDL_GameControllerUpdate();
  EXPECT_FALSE(Haptics::HasRumble());
  Haptics::Light();
  // The first light pulse and this one; the one sent while disabled is not in the count.
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Light), 2);
  EXPECT_EQ(Haptics::RumbleCount(), 2);

  // A controller without motors is not a rumble target.
  std::vector<Motor> none;
  const int plain = AttachController(&none, false);
  ASSERT_GE(plain, 0) << SDL_GetError();
  EXPECT_FALSE(Haptics::HasRumble());
  Haptics::Failure();
  EXPECT_EQ(Haptics::RumbleCount(), 2);

  // Plugged in again after SDL restarts: found afresh, no stale handle used.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Sent while the controller subsystem is down: it must neither rumble nor use the earlier
  // controller.
  Haptics::Light();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  std::vector<Motor> again;
  ASSERT_GE(AttachController(&again, true), 0) << SDL_GetError();
  Haptics::Failure();
  EXPECT_EQ(again.size(), 1u);
  // Two from the first controller and one from the new one, so the pulse sent during the shutdown
  // added none.
  EXPECT_EQ(Haptics::RumbleCount(), 3);
  SDL_Quit();
}

}  // namespace
