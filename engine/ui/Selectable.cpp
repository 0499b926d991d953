#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

void Selectable::OnPointerDown(PointerEventData&) { pressed_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::LateUpdate() {
  // Tint only when the state flips, so tweens on the graphic's colour keep their say otherwise.
  if (Graphic* g = targetGraphic.Get()) {
    const Color wanted = IsInteractable() ? normalColor : disabledColor;
    if (g->color != wanted && (g->color == normalColor || g->color == disabledColor)) g->color = wanted;
  }
}

}  // namespace engine
