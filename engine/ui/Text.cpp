/*
 * Lays a string out into glyph quads and caret places in local units, then sends the quads to a
 * canvas batch. Populate, CaretPosition and LineCount rely on EnsureLayout, which splits the text
 * with BreakLines, measures with LineWidth and rebuilds when its key differs. The preferred sizes
 * run BreakLines into a cache of their own, so asking for them leaves the drawn layout alone. A
 * change of text_ must raise textVersion_ to be noticed by either cache.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasBatch.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string_view value) {
  if (value == text_) return;
  text_.assign(value.data(), value.size());
  ++textVersion_;
}

// The second matrix column is the local y axis after the transform, so its length is the vertical
// scale. A size of 32 at scale 2.2 gives 70.4 pixels, which snaps in steps of 4 to 72.
int Text::PixelSizeNow() const {
  const RectTransform* rt = rectTransform();
  const float scale = rt ? glm::length(Vector3(rt->LocalToWorldMatrix()[1])) : 1.0f;
  // Large sizes snap to a few steps, so a text whose scale is tweened reuses its glyphs instead
  // of rasterising a new set every frame; the quads absorb the small difference.
  const float pixels = fontSize * scale;
  const int step = pixels > 64 ? 4 : (pixels > 24 ? 2 : 1);
  const int snapped = static_cast<int>(std::lround(pixels / static_cast<float>(step))) * step;
  return std::clamp(snapped, 1, 255);
}

// DecodeUtf8 moves i past the character it reads, so the loop has no increment; prev stays 0 for
// the first character, which has nothing to kern against.
float Text::LineWidth(size_t begin, size_t end) const {
  const Font& font = Font::Default();
  float w = 0;
  uint32_t prev = 0;
  for (size_t i = begin; i < end;) {
    const uint32_t cp = DecodeUtf8(text_, i);
    if (prev) w += font.Kerning(prev, cp, fontSize);
    w += font.Advance(cp, fontSize);
    prev = cp;
  }
  return w;
}

// Writes byte ranges with the end excluded, at least one per paragraph: an empty text yields one
// empty line, and a final newline adds another.
void Text::BreakLines(float width, std::vector<std::pair<size_t, size_t>>& lines, float* widest) const {
  const Font& font = Font::Default();
  lines.clear();
  float most = 0;
  size_t paragraph = 0;
  while (true) {
    size_t stop = text_.find('\n', paragraph);
    if (stop == std::string::npos) stop = text_.size();
    size_t start = paragraph;
    if (width > 0) {
      size_t lastSpace = std::string::npos;
      float w = 0;
      uint32_t prev = 0;
      for (size_t i = start; i < stop;) {
        const size_t at = i;
        const uint32_t cp = DecodeUtf8(text_, i);
        float step = font.Advance(cp, fontSize) + (prev ? font.Kerning(prev, cp, fontSize) : 0.0f);
        if (cp == ' ') lastSpace = at;
        // Needing at > start puts at least one character on a wrapped line, so a width narrower
        // than a glyph cannot stall the loop. A space may overhang the edge.
        if (w + step > width && at > start && cp != ' ') {
          size_t cut = at, next = at;
          if (lastSpace != std::string::npos && lastSpace > start) {
            cut = lastSpace;
            next = lastSpace + 1;
          }
          lines.emplace_back(start, cut);
          most = std::max(most, LineWidth(start, cut));
          start = next;
          lastSpace = std::string::npos;
          // i is already past the current character, so this width includes it, and the continue
          // avoids adding it twice.
          w = LineWidth(start, i);
          prev = cp;
          continue;
        }
        w += step;
        prev = cp;
      }
    }
    lines.emplace_back(start, stop);
    most = std::max(most, LineWidth(start, stop));
    if (stop >= text_.size()) break;
    paragraph = stop + 1;
  }
  if (widest) *widest = most;
}

void Text::EnsureLayout(int pixelSize) {
  Font& font = Font::Default();
  const RectTransform* rt = rectTransform();
  const Rect rect = rt ? rt->GetRect() : Rect{};
  if (builtText_ == textVersion_ && builtRectSize_ == rect.size && builtRect_ == (rt ? rt->GetRectVersion() : 0) &&
      builtAtlas_ == font.AtlasGeneration() && builtPixel_ == pixelSize && builtSize_ == fontSize &&
      builtSpacing_ == lineSpacing && builtAlign_ == alignment && builtWrap_ == wrap) {
    return;
  }
  // Fetching a glyph may clear the atlas, which leaves the texture coordinates of quads made
  // earlier in the pass stale. A changed generation therefore triggers one more pass from scratch.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const uint64_t generation = font.AtlasGeneration();
    quads_.clear();
    carets_.clear();
    BreakLines(wrap ? rect.size.x : 0, lines_, nullptr);
    const float lineHeight = font.LineHeight(fontSize) * lineSpacing;
    const float ascent = font.Ascent(fontSize);
    const float total = lineHeight * static_cast<float>(lines_.size());
    // TextAnchor lists its values row by row in threes, so MiddleRight, 5, splits into row 1 and
    // column 2; reordering the enum would break this.
    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    const float top = row == 0 ? rect.Max().y : row == 1 ? rect.Center().y + total * 0.5f : rect.min.y + total;
    // A font of 32 units drawn at 72 pixels has k = 2.25, so a glyph edge 18 pixels out lies 8
    // units from the pen.
    const float k = static_cast<float>(pixelSize) / std::max(fontSize, 1e-3f);  // pixels per unit
    for (size_t line = 0; line < lines_.size(); ++line) {
      const auto [begin, end] = lines_[line];
      const float width = LineWidth(begin, end);
      float pen = column == 0 ? rect.min.x : column == 1 ? rect.Center().x - width * 0.5f : rect.Max().x - width;
      const float baseline = top - ascent - lineHeight * static_cast<float>(line);
      uint32_t prev = 0;
      for (size_t i = begin; i < end;) {
        const size_t at = i;
        const uint32_t cp = DecodeUtf8(text_, i);
        if (prev) pen += font.Kerning(prev, cp, fontSize);
        carets_.push_back({at, pen, static_cast<int>(line)});
        const Font::Glyph& g = font.GetGlyph(cp, pixelSize);
        if (!g.empty) {
          quads_.push_back({{pen + g.x0 / k, baseline + g.y0 / k},
                            {pen + g.x1 / k, baseline + g.y1 / k},
                            {g.u0, g.v0},
                            {g.u1, g.v1}});
        }
        pen += font.Advance(cp, fontSize);
        prev = cp;
      }
      carets_.push_back({end, pen, static_cast<int>(line)});
    }
    if (generation == font.AtlasGeneration()) break;  // the atlas was not cleared under us
  }
  builtText_ = textVersion_;
  builtRect_ = rt ? rt->GetRectVersion() : 0;
  builtRectSize_ = rect.size;
  builtAtlas_ = font.AtlasGeneration();
  builtPixel_ = pixelSize;
  builtSize_ = fontSize;
  builtSpacing_ = lineSpacing;
  builtAlign_ = alignment;
  builtWrap_ = wrap;
}

void Text::Populate(CanvasBatch& batch, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  Color c = color;
  c.a *= alpha;
  if (c.a <= 0) return;
  const Matrix4& m = rt->LocalToWorldMatrix();
  if (glm::length(Vector3(m[1])) < 1e-3f) return;  // scaled to nothing (a hidden combo label)
  EnsureLayout(PixelSizeNow());
  // Unrotated texts snap to whole pixels so the glyphs map one texel to one pixel.
  const bool axisAligned = std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
  const auto glyphs = [&](Vector2 shift, uint32_t packed) {
    for (const Quad& q : quads_) {
      Vector2 corners[4] = {Vector2(m * Vector4(q.min.x, q.min.y, 0, 1)), Vector2(m * Vector4(q.min.x, q.max.y, 0, 1)),
                            Vector2(m * Vector4(q.max.x, q.max.y, 0, 1)), Vector2(m * Vector4(q.max.x, q.min.y, 0, 1))};
      for (Vector2& corner : corners) corner += shift;
      if (axisAligned) {
        // One offset, taken from the first corner, moves the whole quad, so its size is kept.
        const Vector2 offset = glm::round(corners[0]) - corners[0];
        for (Vector2& corner : corners) corner += offset;
      }
      batch.AddQuad(corners, q.uvMin, q.uvMax, packed, UiQuadMode::Glyph, nullptr, material.get());
    }
  };
  if (outlineWidth > 0 && outlineColor.a > 0) {
    // Under the letters: copies pushed out in eight directions, which close into an even rim.
    Color rim = outlineColor;
    rim.a *= c.a;
    const uint32_t packed = CanvasBatch::PackColor(rim);
    static constexpr float kDiagonal = 0.70710678f;
    static constexpr float kDirections[8][2] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                                {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
    for (const auto& d : kDirections) {
      // A fourth component of 0 leaves out the translation, so the offset takes only the matrix's
      // scale and rotation.
      glyphs(Vector2(m * Vector4(d[0] * outlineWidth, d[1] * outlineWidth, 0, 0)), packed);
    }
  }
  glyphs(Vector2(0), CanvasBatch::PackColor(c));
}

float Text::PreferredWidth() const {
  if (prefText_ != textVersion_ || prefSize_ != fontSize) {
    prefText_ = textVersion_;
    prefSize_ = fontSize;
    // The height depends on the same text and size, so its key is reset and PreferredHeight has to
    // break the lines again.
    prefWidthFor_ = -1;
    BreakLines(0, prefLines_, &prefWidth_);
  }
  return prefWidth_;
}

float Text::PreferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float width = wrap && rt ? rt->GetRect().size.x : 0.0f;
  PreferredWidth();  // refreshes the key
  if (prefWidthFor_ != width) {
    prefWidthFor_ = width;
    BreakLines(width, prefLines_, nullptr);
    prefHeight_ = Font::Default().LineHeight(fontSize) * lineSpacing * static_cast<float>(prefLines_.size());
  }
  return prefHeight_;
}

// carets_ runs in text order, so the last one at or before index wins. Where a line is split
// inside a word, its end and the next line's start share an index, and the caret goes to the lower
// line.
Vector2 Text::CaretPosition(size_t index, float* lineHeight) {
  EnsureLayout(PixelSizeNow());
  Font& font = Font::Default();
  const float lh = font.LineHeight(fontSize) * lineSpacing;
  if (lineHeight) *lineHeight = lh;
  const RectTransform* rt = rectTransform();
  const Rect rect = rt ? rt->GetRect() : Rect{};
  const Caret* best = nullptr;
  for (const Caret& c : carets_) {
    if (c.index <= index) best = &c;
  }
  // Same vertical placement as in EnsureLayout; the two must change together or the caret leaves
  // its line.
  const float total = lh * static_cast<float>(std::max<size_t>(lines_.size(), 1));
  const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
  const float top = row == 0 ? rect.Max().y : row == 1 ? rect.Center().y + total * 0.5f : rect.min.y + total;
  if (!best) {
    const float x = column == 0 ? rect.min.x : column == 1 ? rect.Center().x : rect.Max().x;
    return {x, top - font.Ascent(fontSize)};
  }
  return {best->x, top - font.Ascent(fontSize) - lh * static_cast<float>(best->line)};
}

// An empty text counts as one line.
int Text::LineCount() {
  EnsureLayout(PixelSizeNow());
  return static_cast<int>(lines_.size());
}

}  // namespace engine
