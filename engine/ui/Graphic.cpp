/*
 * Looks up the RectTransform of an element and caches the result, even null, until its transform
 * changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  const Transform* t = &transform();
  if (t != rectFor_) {
    rectFor_ = t;
    rect_ = dynamic_cast<RectTransform*>(&transform());
  }
  return rect_;
}

}  // namespace engine
