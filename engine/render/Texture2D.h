#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// An RGBA8 image made from pixels in code or read from PNG. Pixel (0, 0) is the bottom-left
// corner, the way texture coordinates run. Pixel edits reach the GPU at the next Apply().
class Texture2D : public Object {
 public:
  Texture2D(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  void SetPixel(int x, int y, const Color& color);
  Color GetPixel(int x, int y) const;
  void Fill(const Color& color);
  // Rows bottom first, 4 bytes per pixel.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& EditPixels() { return pixels_; }
  void Apply() { ++version_; }
  uint64_t Version() const { return version_; }

  // PNG in and out (stb). Null with an error text when the file cannot be read or decoded.
  static std::shared_ptr<Texture2D> LoadPNG(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> DecodePNG(const uint8_t* data, size_t size, std::string* error = nullptr);
  std::vector<uint8_t> EncodeToPNG() const;

  // The 1x1 white texture that stands for "no texture".
  static const std::shared_ptr<Texture2D>& White();

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

// Writes RGBA8 rows (bottom first) as PNG; false when the file cannot be written.
bool WritePNG(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp);
// The same PNG bytes in memory, for a caller that writes the file itself.
std::vector<uint8_t> EncodePNG(int width, int height, const uint8_t* rgbaBottomUp);

}  // namespace engine
