/*
 * Follows the screen's safe area by polling it each frame and refitting one rectangle when
 * something differs. Update compares the safe area and screen size with the last ones seen, Apply
 * finds the canvas scale, and Fit does the arithmetic. Only the vertical offsets change; the
 * horizontal ones are written back as read.
 */
#include "console/core/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

void SafeAreaFitter::Update() {
  const engine::ScreenRect safe = engine::Screen::SafeArea();
  const int width = engine::Screen::Width(), height = engine::Screen::Height();
  if (safe == lastSafeArea_ && width == lastWidth_ && height == lastHeight_) return;
  lastSafeArea_ = safe;
  lastWidth_ = width;
  lastHeight_ = height;
  Apply();
}

void SafeAreaFitter::Apply() {
  auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
  if (!rect) return;
  float scale = 1;
  if (const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>()) {
    if (canvas->ScaleFactor() > 0) scale = canvas->ScaleFactor();
  }
  Fit(*rect, engine::Screen::SafeArea(), static_cast<float>(engine::Screen::Height()), scale);
}

void SafeAreaFitter::Fit(engine::RectTransform& rect, const engine::ScreenRect& safe, float screenHeight, float scale) {
  // The safe area is in screen pixels, offsets in canvas units: divide by the canvas's scale.
  rect.SetOffsetMin({rect.GetOffsetMin().x, safe.y / scale});
  // Negative because the offset runs down from the parent's top edge: a 2400 pixel screen with
  // safe y 100 and height 2200 at scale 2 gives -(2400 - 2200 - 100) / 2 = -50.
  rect.SetOffsetMax({rect.GetOffsetMax().x, -(screenHeight - safe.height - safe.y) / scale});
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}
