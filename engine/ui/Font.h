#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A TrueType font and the glyph atlas its texts share. Glyphs are rasterised on first use at the
// pixel size they are drawn at, so text stays sharp at any canvas scale.
class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The interface font (DejaVu Sans), loaded on first use. A missing file leaves it empty: texts
  // then draw nothing and an error is logged once.
  static Font& Default();

  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool IsLoaded() const { return loaded_; }

  // Metrics for a font size (the em height), in the same units as the size.
  float Ascent(float size) const;
  float Descent(float size) const;  // negative
  float LineHeight(float size) const;
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t a, uint32_t b, float size) const;

  struct Glyph {
    // Atlas coordinates (0..1, v up) and the box around the pen position in pixels (y up).
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;  // nothing to draw (space)
  };
  // The glyph rasterised at pixelSize (em height in pixels, 1..255).
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);

  // Alpha coverage, kAtlasSize squared, rows bottom to top.
  const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
  // Grows when glyphs are added; the renderer re-uploads then.
  uint64_t AtlasVersion() const { return atlasVersion_; }
  // Grows when a full atlas was cleared; cached glyph layouts are stale then.
  uint64_t AtlasGeneration() const { return atlasGeneration_; }

 private:
  void ClearAtlas();
  float Scale(float size) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
  std::vector<uint8_t> fileData_;
  std::vector<uint8_t> atlas_;
  std::vector<uint8_t> scratch_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  uint64_t atlasVersion_ = 1;
  uint64_t atlasGeneration_ = 1;
};

// Decodes one UTF-8 sequence at text[i], advancing i; invalid bytes read as U+FFFD.
uint32_t DecodeUtf8(const std::string& text, size_t& i);

}  // namespace engine
