#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// An RGBA8 picture for interface images, kept on the CPU; the canvas renderer uploads it when its
// version changes. Rows go bottom to top.
class UiTexture : public Object {
 public:
  UiTexture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  // Call after changing the pixels.
  void MarkChanged() { ++version_; }
  uint64_t Version() const { return version_; }
  bool smooth = true;  // linear filtering

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace engine
