#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text in DejaVu Sans: UTF-8, '\n' breaks lines, long lines wrap at spaces within the rectangle
// when wrap is on. The glyph layout is cached and rebuilt only when the text, its settings, its
// rectangle or its drawn pixel size change.
class Text : public Graphic, public ILayoutElement {
 public:
  Text() { raycastTarget = false; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view value);

  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  // A rim round every letter, in the text's own units like fontSize (none at 0); it fades with
  // the text.
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};

  void Populate(CanvasBatch& batch, float alpha) override;

  // Unwrapped width and the height at the current width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;

  // The caret place before byte `index` of the text, in local units: x and the line's baseline y,
  // plus the line height. Lays out if needed.
  Vector2 CaretPosition(size_t index, float* lineHeight = nullptr);

  // Number of laid-out lines (after wrapping), for tests and layout.
  int LineCount();

 private:
  struct Quad {
    Vector2 min, max;  // local units
    Vector2 uvMin, uvMax;
  };
  struct Caret {
    size_t index;
    float x;
    int line;
  };
  void EnsureLayout(int pixelSize);
  // Measures lines of `text_` wrapped at `width` (unbounded when <= 0) into lines_.
  void BreakLines(float width, std::vector<std::pair<size_t, size_t>>& lines, float* widest) const;
  float LineWidth(size_t begin, size_t end) const;
  int PixelSizeNow() const;

  std::string text_;
  uint64_t textVersion_ = 1;
  // Cache key of quads_.
  uint64_t builtText_ = 0, builtRect_ = 0, builtAtlas_ = 0;
  int builtPixel_ = 0;
  float builtSize_ = 0, builtSpacing_ = 0;
  TextAnchor builtAlign_ = TextAnchor::UpperLeft;
  bool builtWrap_ = true;
  Vector2 builtRectSize_{0};
  std::vector<Quad> quads_;
  std::vector<Caret> carets_;
  std::vector<std::pair<size_t, size_t>> lines_;
  // Cache of the preferred sizes.
  mutable uint64_t prefText_ = 0;
  mutable float prefSize_ = 0, prefWidthFor_ = -1, prefWidth_ = 0, prefHeight_ = 0;
  mutable std::vector<std::pair<size_t, size_t>> prefLines_;
};

}  // namespace engine
