/*
 * Gathers a canvas's quads as four vertices each, in draw order, and groups neighbours into draw
 * commands that share a texture and material. Commands refer to quads by index, so vertices may be
 * changed in place but not removed; ClipQuads relies on this and runs after the quads it clips
 * were added.
 */
#include "engine/ui/CanvasBatch.h"

#include <algorithm>

namespace engine {

void CanvasBatch::Clear() {
  vertices_.clear();
  commands_.clear();
}

uint32_t CanvasBatch::PackColor(const Color& c) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1 still gives 255.
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void CanvasBatch::AddQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax, uint32_t color, UiQuadMode mode,
                          const UiTexture* texture, const UiMaterial* material) {
  // Glyphs and solid quads work with any picture bound, so only a second picture texture (or a
  // custom material) starts a new draw call.
  const UiTexture* picture = mode == UiQuadMode::Picture ? texture : nullptr;
  // A quad with a custom material gets a command of its own, and the quad after it starts another,
  // even with the same material.
  bool needsNew = commands_.empty() || material != nullptr || commands_.back().material != nullptr;
  if (!needsNew && picture && commands_.back().texture && commands_.back().texture != picture) needsNew = true;
  if (needsNew) {
    commands_.push_back({static_cast<uint32_t>(vertices_.size() / 4), 0, picture, material});
  } else if (picture) {
    // A run opened by glyphs or solid quads has no texture yet, so the first picture to join
    // supplies it.
    commands_.back().texture = picture;
  }
  commands_.back().quadCount++;
  const float m = static_cast<float>(mode);
  vertices_.push_back({corners[0].x, corners[0].y, uvMin.x, uvMin.y, color, m});
  vertices_.push_back({corners[1].x, corners[1].y, uvMin.x, uvMax.y, color, m});
  vertices_.push_back({corners[2].x, corners[2].y, uvMax.x, uvMax.y, color, m});
  vertices_.push_back({corners[3].x, corners[3].y, uvMax.x, uvMin.y, color, m});
}

void CanvasBatch::ClipQuads(size_t firstQuad, Vector2 min, Vector2 max) {
  auto collapse = [](UiVertex* q) {
    for (int k = 1; k < 4; ++k) {
      q[k].x = q[0].x;
      q[k].y = q[0].y;
    }
  };
  for (size_t i = firstQuad * 4; i + 3 < vertices_.size(); i += 4) {
    UiVertex* q = &vertices_[i];  // lower-left, upper-left, upper-right, lower-right
    const bool aligned = q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[3].y && q[1].y == q[2].y;
    float lx = q[0].x, hx = q[0].x, ly = q[0].y, hy = q[0].y;
    for (int k = 1; k < 4; ++k) {
      lx = std::min(lx, q[k].x);
      hx = std::max(hx, q[k].x);
      ly = std::min(ly, q[k].y);
      hy = std::max(hy, q[k].y);
    }
    // Merely touching the box's edge counts as outside, since no area would be left.
    if (hx <= min.x || lx >= max.x || hy <= min.y || ly >= max.y) {
      collapse(q);
      continue;
    }
    if (!aligned || (lx >= min.x && hx <= max.x && ly >= min.y && hy <= max.y)) continue;
    // The old corners are read out before any is overwritten, because the texture coordinates are
    // interpolated from the uncut positions.
    const float x0 = q[0].x, x1 = q[2].x, y0 = q[0].y, y1 = q[1].y;
    const float u0 = q[0].u, u1 = q[2].u, v0 = q[0].v, v1 = q[1].v;
    const float nx0 = std::max(x0, min.x), nx1 = std::min(x1, max.x);
    const float ny0 = std::max(y0, min.y), ny1 = std::min(y1, max.y);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Each new edge takes the coordinate at its fraction of the old width: a quad from x 0 to 100
    // with u 0 to 1, cut to 25 to 50, gets u 0.25 to 0.5, so the picture is cropped and not
    // squeezed.
    const float nu0 = lerp(u0, u1, (nx0 - x0) / (x1 - x0)), nu1 = lerp(u0, u1, (nx1 - x0) / (x1 - x0));
    const float nv0 = lerp(v0, v1, (ny0 - y0) / (y1 - y0)), nv1 = lerp(v0, v1, (ny1 - y0) / (y1 - y0));
    q[0].x = q[1].x = nx0;
    q[2].x = q[3].x = nx1;
    q[0].y = q[3].y = ny0;
    q[1].y = q[2].y = ny1;
    q[0].u = q[1].u = nu0;
    q[2].u = q[3].u = nu1;
    q[0].v = q[3].v = nv0;
    q[1].v = q[2].v = nv1;
  }
}

}  // namespace engine
