#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class InputField;
class ScrollRect;
}  // namespace engine

// A drag strip on a number field: dragging sideways across the field changes its number by
// `sensibility` per pixel instead of editing the text. The field is switched off while dragging,
// so neither the caret nor the keyboard comes up. A drag that starts mostly up or down is not
// meant for the number: it goes to the scrolling list around the field, if there is one.
class ValueSlider : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  float sensibility = 0.5f;
  // Wired by the template to the widget's drag handler; gets sensibility x the pixels moved.
  engine::SceneEvent<float> onDragged;

  engine::InputField* Field() const { return field_.Get(); }

  void Awake() override;
  void OnDisable() override;
  bool WantsFrameHooks() const override { return false; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  engine::Ref<engine::InputField> field_;
  engine::Ref<engine::ScrollRect> scroll_;  // the list a vertical drag scrolls, while it does
  bool dragging_ = false;
};
