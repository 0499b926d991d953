#pragma once

#include "engine/core/Types.h"

namespace engine {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// A rectangle in pixels, origin bottom-left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The drawn area in pixels. A desktop window has no notches: its safe area is the whole screen.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static ScreenRect SafeArea();
  // Taller than wide is portrait; a desktop cannot tell the two landscape sides apart.
  static ScreenOrientation Orientation();
};

}  // namespace engine
