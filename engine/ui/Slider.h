#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, always clamped into that range. Pressing or dragging
// along the slider's rectangle sets it; every change, from the user or from code (including one
// caused by a new range), raises onValueChanged with the new value. fillRect stretches from the
// start to the value; handleRect sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  SceneEvent<float> onValueChanged;

  float GetValue() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float GetMinValue() const { return min_; }
  float GetMaxValue() const { return max_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  // 0..1 along the range (0 when the range is empty).
  float GetNormalizedValue() const;
  void SetNormalizedValue(float value);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& data);

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

}  // namespace engine
