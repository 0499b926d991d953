/*
 * Stores pixels as four bytes each, starting opaque white, with sizes below 1 raised to 1.
 */
#include "engine/ui/UiTexture.h"

namespace engine {

UiTexture::UiTexture(int width, int height)
    : width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {
  name = "UiTexture";
}

void UiTexture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

}  // namespace engine
