#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree: its alpha multiplies every element below, and it can stop the
// subtree from taking touches (they pass through to what lies underneath) or from being operated.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one no longer apply.
  bool ignoreParentGroups = false;

  bool WantsFrameHooks() const override { return false; }

  // Whether the groups at and above `object` let it be operated / hit.
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
