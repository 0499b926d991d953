#include "engine/ui/CanvasBatch.h"

#include <algorithm>

namespace engine {

void CanvasBatch::Clear() {
  vertices_.clear();
  commands_.clear();
}

uint32_t CanvasBatch::PackColor(const Color& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void CanvasBatch::AddQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax, uint32_t color, UiQuadMode mode,
                          const UiTexture* texture, const UiMaterial* material) {
  // Glyphs and solid quads work with any picture bound, so only a second picture texture (or a
  // custom material) starts a new draw call.
  const UiTexture* picture = mode == UiQuadMode::Picture ? texture : nullptr;
  bool needsNew = commands_.empty() || material != nullptr || commands_.back().material != nullptr;
  if (!needsNew && picture && commands_.back().texture && commands_.back().texture != picture) needsNew = true;
  if (needsNew) {
    commands_.push_back({static_cast<uint32_t>(vertices_.size() / 4), 0, picture, material});
  } else if (picture) {
    commands_.back().texture = picture;
  }
  commands_.back().quadCount++;
  const float m = static_cast<float>(mode);
  vertices_.push_back({corners[0].x, corners[0].y, uvMin.x, uvMin.y, color, m});
  vertices_.push_back({corners[1].x, corners[1].y, uvMin.x, uvMax.y, color, m});
  vertices_.push_back({corners[2].x, corners[2].y, uvMax.x, uvMax.y, color, m});
  vertices_.push_back({corners[3].x, corners[3].y, uvMax.x, uvMin.y, color, m});
}

}  // namespace engine
