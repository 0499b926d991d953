#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// Drags a content rectangle inside a viewport (its own rectangle unless set), kept so the content
// never leaves a gap at either end. Put a RectMask2D on the viewport to hide what is scrolled out.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  SceneEvent<Vector2> onValueChanged;  // the normalised position after each move

  // 0 = at the start (top / left), 1 = at the end; per axis.
  Vector2 GetNormalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  // Moves the content by a delta in the viewport's units, within bounds.
  void ScrollBy(Vector2 delta);

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  bool WantsFrameHooks() const override { return false; }

 private:
  RectTransform* Viewport() const;
  // How far the content can move along each axis (content size minus viewport size, at least 0).
  Vector2 Range() const;
  void Clamp();
};

}  // namespace engine
