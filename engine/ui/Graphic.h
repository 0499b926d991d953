#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/tween/ColorTweenTarget.h"

namespace engine {

class CanvasBatch;
class RectTransform;
class UiMaterial;

// The base of everything a canvas draws: a colour, whether it takes pointer hits, and optionally
// a custom material. Its object must carry a RectTransform.
class Graphic : public Component, public ColorTweenTarget {
 public:
  Color color = Color::White();
  // Whether pointer hits stop at this element.
  bool raycastTarget = true;
  std::shared_ptr<UiMaterial> material;

  RectTransform* rectTransform() const;

  // Appends this element's quads in screen pixels; alpha is the product of the canvas groups above.
  virtual void Populate(CanvasBatch& batch, float alpha) = 0;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& value) override { color = value; }
  void SetAlpha(float alpha) { color.a = alpha; }

  bool WantsFrameHooks() const override { return false; }

 private:
  // The rectangle of the transform it was looked up for (copies look up their own).
  mutable const Transform* rectFor_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
};

// Components that draw extra quads after their element's subtree (the caret of a text field).
class CanvasOverlay {
 public:
  virtual void PopulateOverlay(CanvasBatch& batch, float alpha) = 0;

 protected:
  ~CanvasOverlay() = default;
};

}  // namespace engine
