#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below its rectangle to that rectangle (unrotated content), for drawing and for
// hits: what is scrolled out of a list neither shows nor takes touches.
class RectMask2D : public Component {
 public:
  bool WantsFrameHooks() const override { return false; }
};

}  // namespace engine
