/*
 * Turns SDL events into the pointer, key, scroll and text state that the static Input methods
 * read. One InputState listens to the platform: OnFrameBegin clears what lasts a single frame,
 * then OnPlatformEvent folds in the events, with Press and Release keeping the pointer's flags
 * consistent. The Inject methods leave that state alone and push SDL events, so their effect shows
 * only once those events have been pumped. Window points become bottom-left pixels on the way in,
 * and injected positions are converted back on the way out.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstring>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

constexpr int kKeyCount = 512;
// Synthetic pointer events carry this mouse id so that they read like a mouse (not a finger).
constexpr Uint32 kSyntheticMouseId = 0;

// held lasts across frames, down and up for one. A press and release within one frame leave down
// and up set but held false, so code that reads held alone misses the tap.
struct PointerState {
  Vector2 position{0, 0};
  Vector2 frameStart{0, 0};
  bool held = false, down = false, up = false, touch = false;
  SDL_FingerID finger = 0;
  bool fingerTracked = false;
};

// Converts window points (origin top-left) to pixels with the origin bottom-left.
Vector2 FromWindowPoints(float x, float y) {
  // With 2 pixels per point and a screen 1080 pixels high, point (100, 50) becomes (200, 1080 -
  // 100) = (200, 980). Without a platform the scale is 1.
  const Platform* p = Platform::Current();
  const float scale = p ? p->PixelsPerPoint() : 1.0f;
  return {x * scale, static_cast<float>(Platform::ScreenHeight()) - y * scale};
}

Vector2 ToWindowPoints(Vector2 pixels) {
  const Platform* p = Platform::Current();
  const float scale = p && p->PixelsPerPoint() > 0 ? p->PixelsPerPoint() : 1.0f;
  return {pixels.x / scale, (static_cast<float>(Platform::ScreenHeight()) - pixels.y) / scale};
}

class InputState : public PlatformEventListener {
 public:
  InputState() {
    text.reserve(64);
    Platform::AddListener(this);
  }
  ~InputState() override { Platform::RemoveListener(this); }

  void OnFrameBegin() override {
    pointer.down = pointer.up = false;
    // Later moves change position alone, so PointerDelta is the whole movement of the frame,
    // however many motion events it had.
    pointer.frameStart = pointer.position;
    pressed.fill(0);
    released.fill(0);
    anyPressed = false;
    text.clear();
    scroll = Vector2(0, 0);
  }

  void OnPlatformEvent(const SDL_Event& e) override {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        // SDL can repeat a finger as mouse events under SDL_TOUCH_MOUSEID; taking those too would
        // handle one touch twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Press(FromWindowPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), false);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // A mouse button let go must not end a stroke that a finger began.
        if (pointer.touch) break;
        Release(FromWindowPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || (pointer.touch && pointer.held)) break;
        pointer.position = FromWindowPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_FINGERDOWN:
        if (pointer.held) break;  // only the first finger is the primary pointer
        pointer.finger = e.tfinger.fingerId;
        pointer.fingerTracked = true;
        Press(FingerPosition(e), true);
        break;
      case SDL_FINGERMOTION:
        if (pointer.fingerTracked && e.tfinger.fingerId == pointer.finger) pointer.position = FingerPosition(e);
        break;
      case SDL_FINGERUP:
        // Only the tracked finger can end the stroke; other fingers lifting change nothing.
        if (!pointer.fingerTracked || e.tfinger.fingerId != pointer.finger) break;
        pointer.fingerTracked = false;
        Release(FingerPosition(e));
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode < kKeyCount) {
          const int k = e.key.keysym.scancode;
          // Auto-repeat sends more key-downs while a key stays down; testing held first lets
          // pressed report just the first.
          if (!held[k]) {
            pressed[k] = 1;
            anyPressed = true;
          }
          held[k] = 1;
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.scancode < kKeyCount) {
          const int k = e.key.keysym.scancode;
          if (held[k]) released[k] = 1;
          held[k] = 0;
        }
        break;
      case SDL_MOUSEWHEEL: {
        Vector2 steps{e.wheel.preciseX, e.wheel.preciseY};
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        scroll += steps;
        break;
      }
      case SDL_TEXTINPUT:
        if (textActive) text.append(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        // Keys released while another window had focus never report; forget them.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The keys are dropped without setting released, so GetKeyUp does not report them,
          // whereas a held pointer goes through Release and does report up.
          held.fill(0);
          if (pointer.held) Release(pointer.position);
        }
        break;
      default:
        break;
    }
  }

  Vector2 FingerPosition(const SDL_Event& e) const {
    // SDL gives finger positions as fractions of the window with y down: y = 0.25 at height 1080
    // gives 0.75 * 1080 = 810.
    return {e.tfinger.x * static_cast<float>(Platform::ScreenWidth()),
            (1.0f - e.tfinger.y) * static_cast<float>(Platform::ScreenHeight())};
  }

  void Press(Vector2 at, bool touch) {
    if (pointer.held) return;
    pointer.position = at;
    pointer.frameStart = at;  // a press starts a fresh stroke: no jump in the delta
    pointer.held = true;
    pointer.down = true;
    pointer.touch = touch;
  }

  void Release(Vector2 at) {
    // A release with no press held is dropped, for instance when Reset came between the two.
    if (!pointer.held) return;
    pointer.position = at;
    pointer.held = false;
    pointer.up = true;
  }

  PointerState pointer;
  std::array<uint8_t, kKeyCount> held{}, pressed{}, released{};
  bool anyPressed = false;
  bool textActive = false;
  std::string text;
  Vector2 scroll{0, 0};
  std::string clipboard;  // stands in for the system's without video
};

InputState& State() {
  static InputState state;
  return state;
}
// Registers with the pump at start-up, so events of the first frame are not missed.
[[maybe_unused]] const bool g_registered = (State(), true);

bool ValidKey(Key key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCount; }

// SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative value
// on error; only the first counts as success.
bool Push(SDL_Event& e) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  return SDL_PushEvent(&e) == 1;
}

bool PushMouse(Uint32 type, Vector2 position) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  const Vector2 points = ToWindowPoints(position);
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = kSyntheticMouseId;
    // Adding 0.5 before the cast rounds to the nearest whole point: 100.6 becomes 101.
    e.motion.x = static_cast<Sint32>(points.x + 0.5f);
    e.motion.y = static_cast<Sint32>(points.y + 0.5f);
    e.motion.state = State().pointer.held ? SDL_BUTTON_LMASK : 0;
  } else {
    e.button.which = kSyntheticMouseId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(points.x + 0.5f);
    e.button.y = static_cast<Sint32>(points.y + 0.5f);
  }
  return Push(e);
}
}  // namespace

Vector2 Input::PointerPosition() { return State().pointer.position; }
Vector2 Input::PointerDelta() { return State().pointer.position - State().pointer.frameStart; }
bool Input::PointerDown() { return State().pointer.down; }
bool Input::PointerHeld() { return State().pointer.held; }
bool Input::PointerUp() { return State().pointer.up; }
// Keeps telling the kind of the last press after it has ended, until the next press or Reset.
bool Input::IsTouch() { return State().pointer.touch; }

bool Input::GetKey(Key key) { return ValidKey(key) && State().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return ValidKey(key) && State().pressed[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && State().released[static_cast<size_t>(key)]; }
bool Input::AnyKeyDown() { return State().anyPressed || State().pointer.down; }

Vector2 Input::MouseScrollDelta() { return State().scroll; }

const std::string& Input::InputString() { return State().text; }

void Input::StartTextInput() {
  // Set with or without video, so that injected text is accepted headless too.
  State().textActive = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
  State().textActive = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::IsTextInputActive() { return State().textActive; }

void Input::SetClipboardText(std::string_view text) {
  // The copy also supplies the terminated string SDL needs; a string_view need not end in a null.
  State().clipboard.assign(text.data(), text.size());
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(State().clipboard.c_str());
}

std::string Input::GetClipboardText() {
  // An empty system clipboard falls through to the text last set here. SDL hands over ownership of
  // its string, so it is copied and then freed.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  return State().clipboard;
}

bool Input::InjectPointerDown(Vector2 position) {
  return PushMouse(SDL_MOUSEMOTION, position) && PushMouse(SDL_MOUSEBUTTONDOWN, position);
}
bool Input::InjectPointerMove(Vector2 position) { return PushMouse(SDL_MOUSEMOTION, position); }
bool Input::InjectPointerUp(Vector2 position) {
  return PushMouse(SDL_MOUSEMOTION, position) && PushMouse(SDL_MOUSEBUTTONUP, position);
}

bool Input::InjectKey(Key key, bool down) {
  if (!ValidKey(key)) return false;
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(key);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  return Push(e);
}

// The text reaches InputString only if text entry is on when the events are pumped. When a push
// fails midway, the pieces already queued stay queued.
bool Input::InjectText(std::string_view text) {
  // One event holds up to 31 bytes; longer text goes in pieces cut at character starts.
  while (!text.empty()) {
    // The cut moves back while the byte after it is a UTF-8 continuation byte. With 30 ASCII bytes
    // and then a two-byte character, n starts at 31, text[31] is a continuation byte, and n drops
    // to 30, so the character goes whole into the next event.
    size_t n = std::min<size_t>(text.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text.data(), n);
    if (!Push(e)) return false;
    text.remove_prefix(n);
  }
  return true;
}

bool Input::InjectScroll(Vector2 steps) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = kSyntheticMouseId;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  // The whole-number fields lose fractions, 0.5 becoming 0; OnPlatformEvent reads preciseX and
  // preciseY, so partial steps survive.
  e.wheel.x = static_cast<Sint32>(steps.x);
  e.wheel.y = static_cast<Sint32>(steps.y);
  e.wheel.preciseX = steps.x;
  e.wheel.preciseY = steps.y;
  return Push(e);
}

// Text entry and the clipboard stay as they are, and neither PointerUp nor GetKeyUp reports what
// was held.
void Input::Reset() {
  InputState& s = State();
  s.pointer = PointerState{};
  s.held.fill(0);
  s.pressed.fill(0);
  s.released.fill(0);
  s.anyPressed = false;
  s.text.clear();
  s.scroll = Vector2(0, 0);
}

}  // namespace engine
