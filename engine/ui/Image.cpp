/*
 * Draws its rectangle as a single transformed quad, cut from the right by the fill amount, and
 * adds nothing when it would be empty or fully transparent.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/CanvasBatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"

namespace engine {

void Image::Populate(CanvasBatch& batch, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->GetRect();
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (r.size.x <= 0 || r.size.y <= 0 || fill <= 0) return;
  const Matrix4& m = rt->LocalToWorldMatrix();
  const float x1 = r.min.x + r.size.x * fill;
  auto world = [&m](float x, float y) { return Vector2(m * Vector4(x, y, 0, 1)); };
  const Vector2 corners[4] = {world(r.min.x, r.min.y), world(r.min.x, r.Max().y), world(x1, r.Max().y),
                              world(x1, r.min.y)};
  Color c = color;
  c.a *= alpha;
  if (c.a <= 0) return;
  const bool picture = sprite != nullptr;
  // The texture is cut by the same fraction as the quad, so a partial fill reveals the picture
  // instead of squeezing it: width 200 with fill 0.25 draws 50 units with u from 0 to 0.25. A
  // material without a sprite also uses picture mode.
  batch.AddQuad(corners, {0, 0}, {fill, 1}, CanvasBatch::PackColor(c),
                picture || material ? UiQuadMode::Picture : UiQuadMode::Solid, sprite.get(), material.get());
}

float Image::PreferredWidth() const { return sprite ? static_cast<float>(sprite->Width()) : 0.0f; }
float Image::PreferredHeight() const { return sprite ? static_cast<float>(sprite->Height()) : 0.0f; }

}  // namespace engine
