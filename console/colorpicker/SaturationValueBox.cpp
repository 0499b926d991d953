/*
 * Turns pointer positions into saturation and value, and draws the gradient they are picked from.
 * A press or drag goes through Pick to the picker's SetHSV, whose refresh calls Show here, and
 * that moves the knob; Pick itself changes nothing on screen. Releasing the pointer records the
 * colour once, rather than at every step of a drag.
 */
#include "console/colorpicker/SaturationValueBox.h"

#include <algorithm>

#include "console/colorpicker/ColorPicker.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"

using engine::Color;

void SaturationValueBox::Awake() {
  // Each box draws its own gradient: a copy must not share the template's picture.
  texture_ = std::make_shared<engine::UiTexture>(kTextureSize, kTextureSize);
  // Matches no hue in 0..1, so the next Show fills the new texture.
  drawnHue_ = -1;
  if (engine::Image* i = image.Get()) {
    i->sprite = texture_;
    i->color = Color::White();
  }
  // Fetches the picker's state, because a Show that came before this point had no texture to draw
  // on.
  if (ColorPicker* p = picker.Get()) Show(p->Hue(), p->Saturation(), p->Value());
}

void SaturationValueBox::Show(float hue, float saturation, float value) {
  // The gradient depends on the hue alone, so dragging inside the box skips recomputing all 32 x
  // 32 texels.
  if (texture_ && hue != drawnHue_) {
    drawnHue_ = hue;
    for (int y = 0; y < kTextureSize; ++y) {
      const float v = static_cast<float>(y) / (kTextureSize - 1);
      for (int x = 0; x < kTextureSize; ++x) {
        const Color c = Color::HSVToRGB(hue, static_cast<float>(x) / (kTextureSize - 1), v);
        texture_->SetPixel(x, y, static_cast<uint8_t>(c.r * 255.0f + 0.5f), static_cast<uint8_t>(c.g * 255.0f + 0.5f),
                           static_cast<uint8_t>(c.b * 255.0f + 0.5f));
      }
    }
    texture_->MarkChanged();
  }
  if (engine::RectTransform* k = knob.Get()) k->SetAnchors({saturation, value}, {saturation, value});
}

void SaturationValueBox::Pick(const engine::PointerEventData& data) {
  ColorPicker* p = picker.Get();
  auto* rt = dynamic_cast<engine::RectTransform*>(&transform());
  if (!p || !rt) return;
  const engine::Rect r = rt->GetRect();
  // An empty rectangle would make the divisions below divide by zero.
  if (r.size.x <= 0 || r.size.y <= 0) return;
  const engine::Vector2 local = rt->WorldToLocal(data.position);
  // With min.x -100 and width 200, local.x 50 gives 150 / 200 = 0.75. Positions outside the box
  // clamp to its edge, so a drag may leave it.
  const float s = std::clamp((local.x - r.min.x) / r.size.x, 0.0f, 1.0f);
  const float v = std::clamp((local.y - r.min.y) / r.size.y, 0.0f, 1.0f);
  p->SetHSV(p->Hue(), s, v);
}

void SaturationValueBox::OnPointerDown(engine::PointerEventData& data) { Pick(data); }
void SaturationValueBox::OnDrag(engine::PointerEventData& data) { Pick(data); }
void SaturationValueBox::OnInitializePotentialDrag(engine::PointerEventData& data) { data.useDragThreshold = false; }

void SaturationValueBox::OnPointerUp(engine::PointerEventData&) {
  if (ColorPicker* p = picker.Get()) p->RememberCurrent();
}
