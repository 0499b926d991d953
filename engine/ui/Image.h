#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class UiTexture;

// A rectangle filled with a picture (tinted by the colour) or with the plain colour.
class Image : public Graphic, public ILayoutElement {
 public:
  std::shared_ptr<UiTexture> sprite;
  // Horizontal fill from the left, 0..1 (progress bars drawn by one image).
  float fillAmount = 1;
  // Above 0 the picture is drawn sliced: each quarter of it becomes a corner this many local units
  // square (at most half the filled rectangle's smaller side) and its centre lines stretch between
  // them, so a circle draws a rectangle with round corners of this radius, crisp at any size.
  float cornerSize = 0;

  void Populate(CanvasBatch& batch, float alpha) override;

  // The picture's own size, or nothing for a plain colour.
  float PreferredWidth() const override;
  float PreferredHeight() const override;
};

}  // namespace engine
