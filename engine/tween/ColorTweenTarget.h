#pragma once

#include "engine/core/Types.h"

namespace engine {

// Anything whose colour a tween may drive (interface images and texts). Implemented by engine
// objects, so the tween can tell when its target is gone.
class ColorTweenTarget {
 public:
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(const Color& color) = 0;

 protected:
  ~ColorTweenTarget() = default;
};

}  // namespace engine
