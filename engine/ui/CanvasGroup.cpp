/*
 * Decides whether an object may be operated or hit by walking from it up through its parents and
 * asking each enabled group on the way; the first refusal settles it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
template <class F>
bool WalkGroups(const GameObject& object, F allows) {
  for (const Transform* t = &object.transform(); t; t = t->GetParent()) {
    for (const auto& c : t->gameObject().Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled()) continue;
      if (!allows(*group)) return false;
      // Tested after the group's own vote, so a group that ignores its parents can still refuse.
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  return WalkGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  return WalkGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
