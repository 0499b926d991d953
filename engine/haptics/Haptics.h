#pragma once

namespace engine {

enum class HapticPulse { Light, Failure };

const char* HapticPulseName(HapticPulse pulse);  // "light", "failure"

// Short vibration pulses. On a desktop they drive the rumble motors of the first attached game
// controller that has them, once SDL's game-controller subsystem is up (this module never starts
// SDL itself); in the browser build, the browser's vibration interface where it has one. Every pulse given while enabled is counted, with or without a controller, so tests
// and the console can see what the game asked for. Main thread only.
class Haptics {
 public:
  static void Light();    // a brief tap, for hits and rewards
  static void Failure();  // a longer, stronger buzz, for the end of a run
  static void Pulse(HapticPulse pulse);

  // The global switch; pulses while off do nothing and are not counted. On at start.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Pulses given while enabled, since start or the last ResetCounts.
  static int PulseCount(HapticPulse pulse);
  static int PulseCount();
  // Pulses that a controller's motors (or the browser's vibration) accepted.
  static int RumbleCount();
  static void ResetCounts();

  // Whether a pulse now would reach a controller with rumble.
  static bool HasRumble();
};

}  // namespace engine
