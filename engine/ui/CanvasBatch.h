#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class UiMaterial;
class UiTexture;

// One corner of an interface quad, in screen pixels (origin lower left).
struct UiVertex {
  float x, y;
  float u, v;
  uint32_t color;  // RGBA8, red in the lowest byte
  float mode;      // a UiQuadMode
};

// Where a quad takes its colour from: the run's picture, the glyph atlas (alpha) or nothing.
enum class UiQuadMode { Picture = 0, Glyph = 1, Solid = 2 };

// A run of quads drawn with one texture and material.
struct UiDrawCommand {
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
  const UiTexture* texture = nullptr;    // the pictures' texture; null when the run has none
  const UiMaterial* material = nullptr;  // null: the standard shader
};

// The geometry of one canvas for one frame. Built without GL; the renderer only uploads it.
// Storage is reused from frame to frame.
class CanvasBatch {
 public:
  void Clear();
  // Corners lower-left, upper-left, upper-right, lower-right.
  void AddQuad(const Vector2 corners[4], Vector2 uvMin, Vector2 uvMax, uint32_t color, UiQuadMode mode,
               const UiTexture* texture = nullptr, const UiMaterial* material = nullptr);

  // Clips the quads from firstQuad on to an axis-aligned screen box: unrotated quads are cut (their
  // texture coordinates follow), others are dropped only when wholly outside. Dropped quads
  // collapse to nothing, so the draw runs stay as they are.
  void ClipQuads(size_t firstQuad, Vector2 min, Vector2 max);

  const std::vector<UiVertex>& Vertices() const { return vertices_; }
  const std::vector<UiDrawCommand>& Commands() const { return commands_; }
  size_t QuadCount() const { return vertices_.size() / 4; }

  int sortOrder = 0;

  static uint32_t PackColor(const Color& c);

 private:
  std::vector<UiVertex> vertices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
