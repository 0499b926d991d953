#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

// Marks a HUD rectangle the player must see and press while it shows (the end screen's card with
// CONTINUE, the only way on): a console panel pinned over the game moves aside from it. The title
// screen needs none: a tap anywhere starts the level, and its upgrade cards wait for later. The
// rectangle counts at its full size, whatever scale its pop-in animation has reached.
class KeepClearOfPinnedPanels : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The rectangles of every marked object shown now, in world units (screen pixels).
  static void ShownAreas(std::vector<engine::Rect>& out);
  // Whether a panel placed at `panel` would hide part of `area` (touching edges do not).
  static bool Hides(const engine::Rect& panel, const engine::Rect& area) {
    return area.min.x < panel.Max().x && panel.min.x < area.Max().x && area.min.y < panel.Max().y &&
           panel.min.y < area.Max().y;
  }
  bool WantsFrameHooks() const override { return false; }
};
