/*
 * Loads a TrueType file with stb_truetype, scales its metrics and packs rasterised glyphs into one
 * atlas, row by row from the bottom. GetGlyph draws a glyph on its first request and serves it
 * from the cache afterwards. When no room is left, pixels and cache are dropped together and the
 * generation counter tells holders of old coordinates to ask again. Without a loaded font, metrics
 * are zero and glyphs empty.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

struct Font::Impl {
  stbtt_fontinfo info;
  // In unscaled font units, which Scale converts; they stay 0 when loading fails.
  int ascent = 0, descent = 0, lineGap = 0;
};

Font& Font::Default() {
  static Font font(kDefaultPath);
  return font;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), atlas_(kAtlasSize * kAtlasSize, 0) {
  std::ifstream in(path, std::ios::binary);
  // stb_truetype keeps a pointer into this buffer instead of copying it, so it must stay unchanged
  // as long as the font is used.
  fileData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (fileData_.empty() ||
      !stbtt_InitFont(&impl_->info, fileData_.data(), stbtt_GetFontOffsetForIndex(fileData_.data(), 0))) {
    Log::Error(FormatText("Font: cannot load '{0}'; texts will not show", path));
    return;
  }
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
  loaded_ = true;
  glyphs_.reserve(1024);
}

Font::~Font() = default;

float Font::Scale(float size) const { return loaded_ ? stbtt_ScaleForMappingEmToPixels(&impl_->info, size) : 0.0f; }
float Font::Ascent(float size) const { return impl_->ascent * Scale(size); }
float Font::Descent(float size) const { return impl_->descent * Scale(size); }
// Descent is negative, so subtracting it adds to the height: 1900, -500 and a gap of 0 give 2400
// units.
float Font::LineHeight(float size) const { return (impl_->ascent - impl_->descent + impl_->lineGap) * Scale(size); }

float Font::Advance(uint32_t codepoint, float size) const {
  if (!loaded_) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
  return advance * Scale(size);
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
  if (!loaded_) return 0;
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * Scale(size);
}

void Font::ClearAtlas() {
  std::fill(atlas_.begin(), atlas_.end(), 0);
  // The entries must go with the pixels, or they would point at places that new glyphs overwrite.
  // References returned by GetGlyph earlier end here.
  glyphs_.clear();
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  ++atlasGeneration_;
  ++atlasVersion_;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  // The clamp keeps the size within the low 8 bits of the key, clear of the codepoint: 65 at 16
  // pixels gives 65 * 256 + 16 = 16656.
  pixelSize = std::clamp(pixelSize, 1, 255);
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 8) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  if (loaded_) {
    const float scale = Scale(static_cast<float>(pixelSize));
    int x0, y0, x1, y1;  // y down, relative to the baseline
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Glyphs without a box and those too large even for a cleared atlas stay empty, and are cached
    // as such.
    if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
      // One pixel stays free between glyphs. At penX_ 1010 a glyph 20 wide would need 1031 of
      // 1024, so it opens a new row above the tallest glyph of this one.
      if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
      }
      if (penY_ + h + 1 > kAtlasSize) {
        ClearAtlas();  // full: start over; texts notice the new generation and lay out again
      }
      scratch_.assign(static_cast<size_t>(w * h), 0);
      stbtt_MakeCodepointBitmap(&impl_->info, scratch_.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
      // The atlas rows go bottom to top, like GL textures.
      for (int row = 0; row < h; ++row) {
        // With h = 10 and penY_ = 1, bitmap row 0, the top, lands in atlas row 10 and row 9 in
        // atlas row 1.
        const int atlasRow = penY_ + (h - 1 - row);
        std::memcpy(&atlas_[static_cast<size_t>(atlasRow * kAtlasSize + penX_)],
                    &scratch_[static_cast<size_t>(row * w)], static_cast<size_t>(w));
      }
      const float inv = 1.0f / kAtlasSize;
      g.u0 = penX_ * inv;
      g.u1 = (penX_ + w) * inv;
      g.v0 = penY_ * inv;
      g.v1 = (penY_ + h) * inv;
      g.x0 = static_cast<float>(x0);
      g.x1 = static_cast<float>(x1);
      // Negating turns y up and swaps the edges: y0 = -12 and y1 = 3 become -3 and 12.
      g.y0 = static_cast<float>(-y1);
      g.y1 = static_cast<float>(-y0);
      g.empty = false;
      penX_ += w + 1;
      rowHeight_ = std::max(rowHeight_, h);
      ++atlasVersion_;
    }
  }
  return glyphs_.emplace(key, g).first->second;
}

uint32_t DecodeUtf8(const std::string& text, size_t& i) {
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. C3 A9 gives 3, then 3 * 64 + 0x29 = U+00E9.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call decodes it as a start of its own.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace engine
