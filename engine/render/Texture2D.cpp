#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
// A few bytes of header may claim a huge picture with a zlib bomb behind it: the claimed size is
// read first, and a picture beyond any texture the game uses (256 MB of pixels) is refused before
// memory is taken for it.
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// The decoder grows its buffer by each chunk's claimed length before it looks for the bytes, so a
// chunk that claims more than the file holds is refused first. Other formats are left to it.
bool PngChunksFit(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;
  size_t at = 8;
  while (size - at >= 8) {
    const uint64_t length = (uint64_t{data[at]} << 24) | (uint64_t{data[at + 1]} << 16) |
                            (uint64_t{data[at + 2]} << 8) | uint64_t{data[at + 3]};
    if (length + 4 > size - at - 8) return false;  // the chunk's data and its checksum
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + static_cast<size_t>(length);
  }
  return true;  // a cut-off chunk header: the decoder says what is wrong
}

bool Oversized(int w, int h, std::string* error) {
  if (w <= kMaxSide && h <= kMaxSide && int64_t{w} * h <= kMaxPixels) return false;
  if (error)
    *error = "the image is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than a texture may be";
  return true;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void FlipRows(uint8_t* data, int width, int height) {
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = data + stride * static_cast<size_t>(y);
    uint8_t* b = data + stride * static_cast<size_t>(height - 1 - y);
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::Fill(const Color& c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

std::shared_ptr<Texture2D> Texture2D::DecodePNG(const uint8_t* data, size_t size, std::string* error) {
  int w = 0, h = 0, channels = 0;
  if (size > static_cast<size_t>(INT_MAX)) {
    if (error) *error = "cannot decode the image: the file is too large";
    return nullptr;
  }
  // PNG only: the decoder reads a dozen other formats that nothing here needs, and one of them
  // (PNM) made an image without pixels out of the two bytes "P5", which the copy below overran.
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
    if (error) *error = "cannot decode the image: not a PNG file";
    return nullptr;
  }
  if (!PngChunksFit(data, size)) {
    if (error) *error = "cannot decode the image: a chunk is longer than the file";
    return nullptr;
  }
  const int length = static_cast<int>(size);
  if (stbi_info_from_memory(data, length, &w, &h, &channels) && Oversized(w, h, error)) return nullptr;
  stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!decoded) {
    if (error) *error = std::string("cannot decode the image: ") + stbi_failure_reason();
    return nullptr;
  }
  if (w <= 0 || h <= 0) {  // the texture would still be 1x1 and the copy read past the pixels
    stbi_image_free(decoded);
    if (error) *error = "cannot decode the image: it has no pixels";
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(w, h);
  std::memcpy(texture->pixels_.data(), decoded, texture->pixels_.size());
  stbi_image_free(decoded);
  FlipRows(texture->pixels_.data(), w, h);
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::string& path, std::string* error) {
  // Read whole, then decoded with the same checks as bytes in memory.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string reason;
  std::shared_ptr<Texture2D> texture = DecodePNG(bytes.data(), bytes.size(), &reason);
  if (!texture) {
    if (error) *error = "cannot read " + path + ": " + reason;
    return nullptr;
  }
  texture->name = path;
  return texture;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<uint8_t> flipped = pixels_;
  FlipRows(flipped.data(), width_, height_);
  std::vector<uint8_t> out;
  stbi_write_png_to_func(&AppendBytes, &out, width_, height_, 4, flipped.data(), width_ * 4);
  return out;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->name = "White";
    return t;
  }();
  return white;
}

bool WritePNG(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp) {
  // The writer flips the rows itself: no copy of a whole frame.
  stbi_flip_vertically_on_write(1);
  const int ok = stbi_write_png(path.c_str(), width, height, 4, rgbaBottomUp, width * 4);
  stbi_flip_vertically_on_write(0);
  return ok != 0;
}

std::vector<uint8_t> EncodePNG(int width, int height, const uint8_t* rgbaBottomUp) {
  std::vector<uint8_t> out;
  stbi_flip_vertically_on_write(1);
  stbi_write_png_to_func(&AppendBytes, &out, width, height, 4, rgbaBottomUp, width * 4);
  stbi_flip_vertically_on_write(0);
  return out;
}

}  // namespace engine
