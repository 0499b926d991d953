#pragma once

#include "engine/core/Component.h"
#include "engine/core/Types.h"

// Keeps the HUD's combo where the player can read all of it, on the combo's holder (a rectangle
// centred on its parent, which spans the HUD's canvas). The combo stays at its authored place unless:
// - a short screen (landscape) would lift its top, at its biggest pulse, above the HUD's top
//   controls (money, progress bar): it comes down to just below them, and to the left side, where
//   it leaves the wave in the middle clear;
// - a developer's pinned performance overlay reaches into its band from the right: it centres in
//   the room left of the overlay. The overlay is a developer's tool and gives way to nothing the
//   player reads, but it cannot move: above it are the HUD's top controls, below it the end
//   screen's CONTINUE and the wave. The combo is a passing pop with room to its left.
class HudComboPlacement : public engine::Component {
 public:
  // The combo's biggest pulse (UIManager.UpgradeCombo tweens the holder's scale up to this).
  static constexpr float kMaxScale = 1.4f;
  static constexpr float kMargin = 24;      // canvas units kept clear around the combo
  static constexpr float kSideCentre = 0.2f;  // of the width, on a screen wider than tall

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vector2 authored_{0, 0};
};
