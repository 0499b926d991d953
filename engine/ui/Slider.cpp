/*
 * Turns pointer positions and values set from code into one clamped number, and shows that number
 * through the anchors of the fill and handle rectangles. A press or drag goes from FollowPointer
 * through SetNormalizedValue and SetValue to Set, which clamps, stores, redraws and then notifies.
 * Range changes pass through Set as well, so they can move the value and raise the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float value) const {
  // Minimum first: while a new range is set one end at a time, the value follows the minimum.
  float v = value < min_ ? min_ : (value > max_ ? max_ : value);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  const float v = Clamp(value);
  // Compared after clamping, so pushing past an end that is already reached neither redraws nor
  // notifies.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetMinValue(float value) {
  if (value == min_) return;
  min_ = value;
  Set(value_, true);
  // Set returns early when the value itself survives, yet its share of the range has changed: 5 in
  // 0..10 sits at 0.5, in 4..10 at about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (value == max_) return;
  max_ = value;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::GetNormalizedValue() const {
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(min_ + (max_ - min_) * value); }

void Slider::UpdateVisuals() {
  const float n = GetNormalizedValue();
  const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 mn(0), mx(1);
    // With n = 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed.
    if (reverse) {
      mn[axis] = 1 - n;
    } else {
      mx[axis] = n;
    }
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 mn(0), mx(1);
    mn[axis] = mx[axis] = reverse ? 1 - n : n;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::FollowPointer(const PointerEventData& data) {
  RectTransform* rt = rectTransform();
  if (!rt || !IsInteractable()) return;
  const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const Rect r = rt->GetRect();
  // A rectangle without extent along the axis would divide by zero below.
  if (r.size[axis] <= 0) return;
  const Vector2 local = rt->WorldToLocal(data.position);
  float n = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
  if (reverse) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  FollowPointer(data);
}
void Slider::OnDrag(PointerEventData& data) { FollowPointer(data); }
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

}  // namespace engine
