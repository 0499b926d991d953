/*
 * Scrolls a content rectangle inside a viewport by changing its anchored position. Drags and
 * SetNormalizedPosition both end in ScrollBy, which moves the content, has Clamp pull it back into
 * range and then reports the normalized position. No scroll state is stored: the offset is
 * measured from the world corners each time.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

Vector2 ScrollRect::Range() const {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (!c || !v) return Vector2(0);
  // Zero on an axis where the content fits, which pins it to the left or top there.
  return glm::max(c->GetSize() - v->GetSize(), Vector2(0));
}

namespace {
// How far the content has scrolled, in the viewport's units: x = how far its left edge lies left
// of the viewport's, y = how far its top lies above the viewport's top. Both 0 at rest.
Vector2 Offset(const RectTransform& content, const RectTransform& viewport) {
  Vector3 c[4], v[4];
  content.GetWorldCorners(c);
  viewport.GetWorldCorners(v);
  const Vector3 scale = viewport.GetLossyScale();
  // Index 1 is the upper-left corner. The lower limit on the scale avoids dividing by zero.
  return {(v[1].x - c[1].x) / std::max(scale.x, 1e-6f), (c[1].y - v[1].y) / std::max(scale.y, 1e-6f)};
}

// The anchored-position change that turns offset `from` into `to`.
Vector2 Shift(Vector2 from, Vector2 to) { return {from.x - to.x, to.y - from.y}; }
}  // namespace

Vector2 ScrollRect::GetNormalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (!c || !v) return Vector2(0);
  const Vector2 range = Range();
  const Vector2 offset = Offset(*c, *v);
  // 0 is the left or top end and 1 the far end: content 500 high in a viewport of 200 has a range
  // of 300, so an offset of 150 gives 0.5.
  return {range.x > 0 ? offset.x / range.x : 0.0f, range.y > 0 ? offset.y / range.y : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (!c || !v) return;
  const Vector2 offset = Offset(*c, *v);
  ScrollBy(Shift(offset, glm::clamp(value, Vector2(0), Vector2(1)) * Range()));
}

void ScrollRect::ScrollBy(Vector2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  // This also holds for SetNormalizedPosition: a disabled axis ignores the requested value.
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta == Vector2(0)) return;
  c->SetAnchoredPosition(c->GetAnchoredPosition() + delta);
  Clamp();
  // Runs after Clamp so listeners get the final position, even when clamping undid the whole move.
  onValueChanged.Invoke(GetNormalizedPosition());
}

void ScrollRect::Clamp() {
  RectTransform* c = content.Get();
  RectTransform* v = Viewport();
  if (!c || !v) return;
  const Vector2 offset = Offset(*c, *v);
  const Vector2 inside = glm::clamp(offset, Vector2(0), Range());
  // Corrects the position without notifying, on both axes whether or not they are enabled.
  if (inside != offset) c->SetAnchoredPosition(c->GetAnchoredPosition() + Shift(offset, inside));
}

void ScrollRect::OnBeginDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* v = Viewport();
  if (!v) return;
  const Vector3 scale = v->GetLossyScale();
  // Converts the pointer's movement to viewport units: 30 at scale 2 scrolls by 15, so the content
  // keeps up with the pointer.
  ScrollBy({data.delta.x / std::max(scale.x, 1e-6f), data.delta.y / std::max(scale.y, 1e-6f)});
}

void ScrollRect::OnEndDrag(PointerEventData&) {}

}  // namespace engine
