// The PNG texture loader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::DecodePNG(data, size, &error);
  // A trap stops the process on the spot, so a decoded texture with no area counts as a crash.
  if (texture && (texture->Width() <= 0 || texture->Height() <= 0)) __builtin_trap();
  // A failed decode has to leave a reason in error.
  if (!texture && error.empty()) __builtin_trap();
  return 0;
}
