/*
 * Reads the drawn area's size and pixel density afresh on each call, and derives the safe area and
 * orientation from that size.
 */
#include "engine/input/Screen.h"

#include <SDL2/SDL.h>

#include "engine/platform/Platform.h"

namespace engine {

int Screen::Width() { return Platform::ScreenWidth(); }
int Screen::Height() { return Platform::ScreenHeight(); }

// The 96 stands when there is no platform or window, or when SDL fails or reports zero.
float Screen::Dpi() {
  const Platform* p = Platform::Current();
  float dpi = 96.0f;
  if (p && p->Window()) {
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(p->Window()), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
  }
  return dpi;
}

ScreenRect Screen::SafeArea() { return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())}; }

ScreenOrientation Screen::Orientation() {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return ScreenOrientation::Unknown;
  return h >= w ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

}  // namespace engine
