// Arbitrary bytes through the texture's PNG decoder. A decoded texture has its whole pixel buffer,
// and what the texture encodes decodes back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto texture = engine::Texture2D::DecodePNG(data, size, &error);
  if (!texture) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const size_t w = static_cast<size_t>(texture->Width()), h = static_cast<size_t>(texture->Height());
  FUZZ_CHECK(w > 0 && h > 0 && texture->Pixels().size() == w * h * 4);
  // Re-encoding a huge image teaches the fuzzer nothing new and costs seconds.
  if (w * h > 512 * 512) return 0;
  const std::vector<uint8_t> encoded = texture->EncodeToPNG();
  const auto back = engine::Texture2D::DecodePNG(encoded.data(), encoded.size(), &error);
  FUZZ_CHECK(back != nullptr);
  FUZZ_CHECK(back->Width() == texture->Width() && back->Height() == texture->Height());
  FUZZ_CHECK(back->Pixels() == texture->Pixels());
  return 0;
}
