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
  const uint32_t packed = CanvasBatch::PackColor(c);
  const UiQuadMode mode = picture || material ? UiQuadMode::Picture : UiQuadMode::Solid;
  const float corner = std::min({cornerSize, (x1 - r.min.x) / 2, r.size.y / 2});
  if (!picture || corner <= 0) {
    batch.AddQuad(corners, {0, 0}, {fill, 1}, packed, mode, sprite.get(), material.get());
    return;
  }
  // Three columns and three rows: the corners keep their size, the edges and the middle stretch.
  const float xs[4] = {r.min.x, r.min.x + corner, x1 - corner, x1};
  const float ys[4] = {r.min.y, r.min.y + corner, r.Max().y - corner, r.Max().y};
  constexpr float kUv[4] = {0, 0.5f, 0.5f, 1};
  for (int row = 0; row < 3; ++row) {
    if (ys[row + 1] <= ys[row]) continue;
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column]) continue;
      const Vector2 cell[4] = {world(xs[column], ys[row]), world(xs[column], ys[row + 1]),
                               world(xs[column + 1], ys[row + 1]), world(xs[column + 1], ys[row])};
      batch.AddQuad(cell, {kUv[column], kUv[row]}, {kUv[column + 1], kUv[row + 1]}, packed, mode, sprite.get(),
                    material.get());
    }
  }
}

float Image::PreferredWidth() const { return sprite ? static_cast<float>(sprite->Width()) : 0.0f; }
float Image::PreferredHeight() const { return sprite ? static_cast<float>(sprite->Height()) : 0.0f; }

}  // namespace engine
