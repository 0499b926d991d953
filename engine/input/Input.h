#pragma once

#include <string>
#include <string_view>

#include "engine/core/Types.h"

namespace engine {

// Physical keys; the values are the USB usage codes SDL uses for its scancodes.
// clang-format off
enum class Key : int {
  None = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha1 = 30, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Alpha0,
  Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44,
  Minus = 45, Equals = 46, Period = 55,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home = 74, PageUp = 75, Delete = 76, End = 77, PageDown = 78,
  RightArrow = 79, LeftArrow = 80, DownArrow = 81, UpArrow = 82,
  LeftControl = 224, LeftShift = 225, LeftAlt = 226, RightControl = 228, RightShift = 229, RightAlt = 230,
};
// clang-format on

// The primary pointer (left mouse button or the first finger), keys and typed text, as of the
// current frame. Positions are in pixels with the origin at the bottom-left corner of the screen,
// y up, the way screen-space content (canvases, ray casts) expects them.
class Input {
 public:
  static Vector2 PointerPosition();
  static Vector2 PointerDelta();  // movement since the previous frame, pixels
  static bool PointerDown();      // went down this frame
  static bool PointerHeld();      // is down now
  static bool PointerUp();        // went up this frame
  static bool IsTouch();          // the primary pointer is a finger

  static bool GetKey(Key key);      // held
  static bool GetKeyDown(Key key);  // pressed this frame
  static bool GetKeyUp(Key key);    // released this frame
  static bool AnyKeyDown();
  // Mouse-wheel (or two-finger) scrolling this frame, in wheel steps: y > 0 away from the user
  // (scroll up), x > 0 to the right.
  static Vector2 MouseScrollDelta();
  static bool ControlHeld() { return GetKey(Key::LeftControl) || GetKey(Key::RightControl); }

  // Text typed this frame (UTF-8) while text entry is on.
  static const std::string& InputString();
  static void StartTextInput();
  static void StopTextInput();
  static bool IsTextInputActive();

  // The system clipboard (UTF-8). Without a video subsystem (headless) a process-wide text stands
  // in for it, so copy and paste still work inside the game.
  static void SetClipboardText(std::string_view text);
  static std::string GetClipboardText();

  // Synthetic input: pushed to the platform's event queue (a real SDL event) and read by the next
  // frame's pump exactly like a device event. Positions as PointerPosition. False without a queue.
  static bool InjectPointerDown(Vector2 position);
  static bool InjectPointerMove(Vector2 position);
  static bool InjectPointerUp(Vector2 position);
  static bool InjectKey(Key key, bool down);
  static bool InjectText(std::string_view text);
  static bool InjectScroll(Vector2 steps);

  // Forgets every held pointer and key (tests, focus loss).
  static void Reset();
};

}  // namespace engine
