/*
 * Settles at the start of a drag whether it scrolls the surrounding list or changes the number,
 * and keeps to that until the drag ends: scroll_ holds the list in the first case, dragging_ is
 * set in the second.
 */
#include "console/layout/ValueSlider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"

void ValueSlider::Awake() { field_ = GetComponent<engine::InputField>(); }

void ValueSlider::OnBeginDrag(engine::PointerEventData& data) {
  const engine::Vector2 moved = data.position - data.pressPosition;
  // A tie counts as sideways, and with no list around, a vertical drag changes the number too.
  if (std::abs(moved.y) > std::abs(moved.x)) {
    engine::Transform* parent = transform().GetParent();
    if (engine::ScrollRect* list = parent ? parent->gameObject().GetComponentInParent<engine::ScrollRect>() : nullptr) {
      scroll_ = list;
      list->OnBeginDrag(data);
      return;
    }
  }
  dragging_ = true;
  if (engine::InputField* f = field_.Get()) f->SetEnabled(false);
}

void ValueSlider::OnDrag(engine::PointerEventData& data) {
  if (engine::ScrollRect* list = scroll_.Get()) {
    list->OnDrag(data);
    return;
  }
  if (!dragging_) return;
  // At a sensibility of 0.5, moving 10 pixels left sends -5.
  onDragged.Invoke(sensibility * data.delta.x);
}

void ValueSlider::OnEndDrag(engine::PointerEventData& data) {
  if (engine::ScrollRect* list = scroll_.Get()) list->OnEndDrag(data);
  scroll_ = nullptr;
  dragging_ = false;
  if (engine::InputField* f = field_.Get()) f->SetEnabled(true);
}

void ValueSlider::OnDisable() {
  scroll_ = nullptr;
  // Hidden in mid-drag: the field must not stay switched off.
  if (!dragging_) return;
  dragging_ = false;
  if (engine::InputField* f = field_.Get()) f->SetEnabled(true);
}
