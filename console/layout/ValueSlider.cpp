#include "console/layout/ValueSlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

void ValueSlider::Awake() { field_ = GetComponent<engine::InputField>(); }

void ValueSlider::OnBeginDrag(engine::PointerEventData&) {
  dragging_ = true;
  if (engine::InputField* f = field_.Get()) f->SetEnabled(false);
}

void ValueSlider::OnDrag(engine::PointerEventData& data) {
  if (!dragging_) return;
  onDragged.Invoke(sensibility * data.delta.x);
}

void ValueSlider::OnEndDrag(engine::PointerEventData&) {
  dragging_ = false;
  if (engine::InputField* f = field_.Get()) f->SetEnabled(true);
}

void ValueSlider::OnDisable() {
  // Hidden in mid-drag: the field must not stay switched off.
  if (!dragging_) return;
  dragging_ = false;
  if (engine::InputField* f = field_.Get()) f->SetEnabled(true);
}
