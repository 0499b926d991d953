#pragma once

#include "engine/core/Component.h"
#include "engine/input/Screen.h"

namespace engine {
class RectTransform;
}

// Keeps its rectangle inside the screen's safe area (clear of notches and rounded corners): the
// bottom edge sits at the safe area's bottom and the top edge at its top. Applied on the first frame
// and whenever the safe area or the screen size changes, so a rotation or a resize is followed.
class SafeAreaFitter : public engine::Component {
 public:
  void Update() override;
  // Applies the current safe area now.
  void Apply();
  // Fits `rect` (stretched over a full-screen parent) to `safe`, given in screen pixels, on a canvas
  // drawn at `scale` pixels per unit.
  static void Fit(engine::RectTransform& rect, const engine::ScreenRect& safe, float screenHeight, float scale);

 private:
  engine::ScreenRect lastSafeArea_{-1, -1, -1, -1};
  int lastWidth_ = -1, lastHeight_ = -1;
};
