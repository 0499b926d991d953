#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Image;
class RectTransform;
class UiTexture;
}  // namespace engine

class ColorPicker;

// The saturation (left to right) and value (bottom to top) square of a colour picker, drawn for
// the picker's hue. Pressing or dragging inside it picks both at once; the knob marks the pick.
class SaturationValueBox : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IInitializePotentialDragHandler,
                           public engine::IDragHandler {
 public:
  static constexpr int kTextureSize = 32;

  engine::Ref<ColorPicker> picker;
  engine::Ref<engine::Image> image;         // shows the gradient
  engine::Ref<engine::RectTransform> knob;  // anchored at (saturation, value)

  // Redraws the gradient when the hue changed and moves the knob.
  void Show(float hue, float saturation, float value);
  const engine::UiTexture* Texture() const { return texture_.get(); }

  void Awake() override;
  bool WantsFrameHooks() const override { return false; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;

 private:
  void Pick(const engine::PointerEventData& data);

  std::shared_ptr<engine::UiTexture> texture_;
  float drawnHue_ = -1;
};
