#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

class CanvasBatch;

// Draws canvas batches with OpenGL 3.3 core: one textured-quad shader, a dynamic vertex buffer,
// the glyph atlas and the pictures as textures. Needs a current GL context; construct it after
// the window and destroy it before the context goes.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Draws over whatever the frame holds (no clearing), in the batches' order.
  void Draw(const CanvasBatch* const* batches, size_t count, Vector2 screenSize);

  int DrawCallsLastFrame() const { return drawCalls_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
};

}  // namespace engine
