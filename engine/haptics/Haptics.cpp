#include "engine/haptics/Haptics.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// 1 when the browser took the pulse; a desktop browser, iOS or a page without a user gesture yet
// gives 0.
EM_JS(int, BrowserVibrate, (int milliseconds), {
  try {
    return typeof navigator.vibrate == 'function' && navigator.vibrate(milliseconds) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
#endif

namespace engine {

namespace {

struct Shape {
  Uint16 low;   // the heavy motor
  Uint16 high;  // the light motor
  Uint32 milliseconds;
};

Shape ShapeOf(HapticPulse pulse) {
  switch (pulse) {
    case HapticPulse::Light:
      return {0x2000, 0x7000, 30};
    case HapticPulse::Failure:
      return {0xC000, 0xFFFF, 250};
  }
  return {0, 0, 0};
}

struct State {
  bool enabled = true;
  int pulses[2] = {0, 0};
  int rumbles = 0;
  // Kept by instance id, not pointer: the id of a controller from an earlier SDL session simply
  // finds nothing, where a pointer would dangle.
  SDL_JoystickID controller = -1;
};

State& Current() {
  static State state;
  return state;
}

// Any kind other than Light lands in slot 1, so a new kind would share Failure's counter.
int Index(HapticPulse pulse) { return pulse == HapticPulse::Light ? 0 : 1; }

// Reuses the remembered controller while it stays attached; otherwise opens devices in index order
// and keeps the first one with rumble open. Even a query such as HasRumble can therefore open or
// close a controller.
SDL_GameController* FindController() {
  State& state = Current();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    state.controller = -1;
    return nullptr;
  }
  if (state.controller >= 0) {
    SDL_GameController* known = SDL_GameControllerFromInstanceID(state.controller);
    if (known != nullptr && SDL_GameControllerGetAttached(known)) return known;
    if (known != nullptr) SDL_GameControllerClose(known);  // unplugged: drop our reference
    state.controller = -1;
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* candidate = SDL_GameControllerOpen(i);
    if (candidate == nullptr) continue;
    if (SDL_GameControllerHasRumble(candidate)) {
      state.controller = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(candidate));
      return candidate;
    }
    // Balances the open above, so a controller without rumble is not held.
    SDL_GameControllerClose(candidate);
  }
  return nullptr;
}

}  // namespace

const char* HapticPulseName(HapticPulse pulse) { return pulse == HapticPulse::Light ? "light" : "failure"; }

void Haptics::Light() { Pulse(HapticPulse::Light); }

void Haptics::Failure() { Pulse(HapticPulse::Failure); }

void Haptics::Pulse(HapticPulse pulse) {
  State& state = Current();
  if (!state.enabled) return;
  ++state.pulses[Index(pulse)];
#if defined(__EMSCRIPTEN__)
  // In a browser the phone's own motor, where the page may use it (Android's browsers; a desktop
  // browser or iOS says no, and nothing happens).
  if (BrowserVibrate(static_cast<int>(ShapeOf(pulse).milliseconds))) ++state.rumbles;
  return;
#endif
  SDL_GameController* controller = FindController();
  if (controller == nullptr) return;
  const Shape shape = ShapeOf(pulse);
  if (SDL_GameControllerRumble(controller, shape.low, shape.high, shape.milliseconds) == 0) ++state.rumbles;
}

void Haptics::SetEnabled(bool enabled) { Current().enabled = enabled; }

bool Haptics::IsEnabled() { return Current().enabled; }

int Haptics::PulseCount(HapticPulse pulse) { return Current().pulses[Index(pulse)]; }

int Haptics::PulseCount() { return Current().pulses[0] + Current().pulses[1]; }

int Haptics::RumbleCount() { return Current().rumbles; }

void Haptics::ResetCounts() {
  State& state = Current();
  state.pulses[0] = state.pulses[1] = 0;
  state.rumbles = 0;
}

bool Haptics::HasRumble() { return FindController() != nullptr; }

}  // namespace engine
