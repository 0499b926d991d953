/*
 * Keeps each element's rectangle in step with its anchors, pivot, sizeDelta and the parent's
 * rectangle. Setters that can change the rectangle work out the anchored position to keep and end
 * in Relayout, which moves the transform and, if the rectangle changed, calls FollowParent on the
 * children, and so on down the tree. parentRect_ is a copy of the parent's rectangle, refreshed by
 * that cascade and by OnParentChanged. Component and child lookups are cached under a key built
 * from object ids, and point tests go through the world matrix.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

RectTransform::RectTransform(const RectTransform& other) = default;

namespace {
// Identifies a set of objects by their ids: any add, removal or replacement changes it.
uint64_t KeyOf(const Object& o) {
  const ObjectId id = o.GetId();
  // The generation sits above the index, so ids differing in either part give different values.
  // Multiplying by an odd constant modulo 2^64 is reversible and merges none of them.
  return ((static_cast<uint64_t>(id.generation) << 32) | id.index) * 0x9E3779B97F4A7C15ull;
}
}  // namespace

// The key depends on the number, identity and order of the components, but not on whether they are
// enabled, so callers test enabled() themselves. The returned reference is to a member that a
// later call may overwrite.
const RectTransform::Parts& RectTransform::GetParts() const {
  const auto& components = gameObject().Components();
  uint64_t key = components.size();
  for (const auto& c : components) key = (key ^ KeyOf(*c)) * 31 + 7;
  if (key == partsKey_) return parts_;
  partsKey_ = key;
  Parts p;
  for (const auto& owned : components) {
    Component* c = owned.get();
    // The first component of each kind wins; later ones of the same kind are not recorded.
    if (!p.graphic) p.graphic = dynamic_cast<Graphic*>(c);
    if (!p.group) p.group = dynamic_cast<CanvasGroup*>(c);
    if (!p.canvas) p.canvas = dynamic_cast<Canvas*>(c);
    if (!p.layoutElement) p.layoutElement = dynamic_cast<LayoutElement*>(c);
    if (!p.mask) p.mask = dynamic_cast<RectMask2D*>(c);
    if (auto* o = dynamic_cast<CanvasOverlay*>(c); o && !p.overlay) {
      p.overlay = o;
      p.overlayComponent = c;
    }
    // ILayoutElement has no enabled state, so the component pointer is kept at the same index.
    // Both arrays must be filled together.
    if (auto* e = dynamic_cast<ILayoutElement*>(c); e && p.elementCount < Parts::kMax) {
      p.elements[p.elementCount] = e;
      p.elementComponents[p.elementCount++] = c;
    }
  }
  for (int pass = 0; pass < 2; ++pass) {  // fitters size their rectangle before groups fill it
    for (const auto& owned : components) {
      auto* controller = dynamic_cast<LayoutController*>(owned.get());
      if (controller && controller->ControlsSelf() == (pass == 0) && p.controllerCount < Parts::kMax) {
        p.controllers[p.controllerCount++] = controller;
      }
    }
  }
  parts_ = p;
  return parts_;
}

// The vector is refilled in place after a change of children, so a loop over it must not change
// the children and call this again.
const std::vector<RectTransform*>& RectTransform::RectChildren() const {
  const auto& children = Children();
  uint64_t key = children.size();
  for (const Transform* c : children) key = (key ^ KeyOf(*c)) * 31 + 7;
  if (key == childrenKey_) return rectChildren_;
  childrenKey_ = key;
  rectChildren_.clear();
  for (Transform* c : children) {
    if (auto* r = dynamic_cast<RectTransform*>(c)) rectChildren_.push_back(r);
  }
  return rectChildren_;
}

RectTransform* RectTransform::ParentRect() const { return dynamic_cast<RectTransform*>(GetParent()); }

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // The anchor point in the parent's local units, with the pivot choosing a place between the two
  // anchors. For a parent from -100 to 100, anchors 0.25 and 0.75 with pivot 0 give -100 + 200 *
  // 0.25 = -50.
  return parentRect.min + parentRect.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

Rect RectTransform::ComputeRect() const {
  // A parent 400 wide with anchors 0 and 1 and a sizeDelta of -20 gives a width of 380; pivot 0.5
  // then puts the left edge at -190, so the pivot is the local origin.
  const Vector2 size = parentRect_.size * (anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect{-pivot_ * size, size};
}

Vector2 RectTransform::GetAnchoredPosition() const {
  return Vector2(GetLocalPosition()) - AnchorReference(parentRect_);
}

// The caller passes the anchored position because it can no longer be derived once anchors, pivot
// or parentRect_ have changed.
void RectTransform::Relayout(Vector2 anchored) {
  const Rect oldRect = rect_;
  rect_ = ComputeRect();
  const Vector2 local = AnchorReference(parentRect_) + anchored;
  const Vector3& current = GetLocalPosition();
  if (current.x != local.x || current.y != local.y) SetLocalPosition(Vector3(local, current.z));
  // Children depend on this rectangle and not on its place, so a pure move ends here without a
  // version change or cascade.
  if (rect_ == oldRect) return;
  ++rectVersion_;
  for (RectTransform* child : RectChildren()) child->FollowParent(oldRect, rect_);
}

void RectTransform::FollowParent(const Rect& oldParent, const Rect& newParent) {
  // The local position still belongs to the old parent rectangle, so it is measured against that.
  // If a centred parent grows from 200 to 300 wide, a child anchored at the right with x = 90 has
  // anchored x = -10 and moves to 150 - 10 = 140.
  const Vector2 anchored = Vector2(GetLocalPosition()) - AnchorReference(oldParent);
  parentRect_ = newParent;
  Relayout(anchored);
}

void RectTransform::SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 value) { SetAnchors(anchorMin_, value); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  // Must be read before the anchors change, since it is computed from them.
  const Vector2 anchored = GetAnchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout(anchored);
}

void RectTransform::SetPivot(Vector2 value) {
  if (value == pivot_) return;
  const Vector2 anchored = GetAnchoredPosition();
  pivot_ = value;
  Relayout(anchored);
}

void RectTransform::SetSizeDelta(Vector2 value) {
  if (value == sizeDelta_) return;
  const Vector2 anchored = GetAnchoredPosition();
  sizeDelta_ = value;
  Relayout(anchored);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  const Vector2 local = AnchorReference(parentRect_) + value;
  const Vector3& current = GetLocalPosition();
  if (current.x != local.x || current.y != local.y) SetLocalPosition(Vector3(local, current.z));
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offsetMax = GetOffsetMax();
  const Vector2 size = offsetMax - value;
  // Offsets -50 and 50 with pivot 0.5 and a new minimum of -30 give size 80 and anchored position
  // -30 + 40 = 10, so the maximum stays at 10 + 40 = 50.
  const Vector2 anchored = value + size * pivot_;
  sizeDelta_ = size;
  Relayout(anchored);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offsetMin = GetOffsetMin();
  const Vector2 size = value - offsetMin;
  const Vector2 anchored = offsetMin + size * pivot_;
  sizeDelta_ = size;
  Relayout(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 delta = sizeDelta_;
  // Solves ComputeRect for sizeDelta: size 250 in a parent of 400 with anchors 0 and 0.5 needs 250
  // - 200 = 50.
  delta[axis] = size - parentRect_.size[axis] * (anchorMax_[axis] - anchorMin_[axis]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int axis, float inset, float size) {
  // Taken before the anchors move, so the other axis keeps its anchored position.
  Vector2 anchored = GetAnchoredPosition();
  const float edge = axis == 0 ? 0.0f : 1.0f;
  if (anchorMin_[axis] != edge || anchorMax_[axis] != edge) {
    anchorMin_[axis] = edge;
    anchorMax_[axis] = edge;
  }
  sizeDelta_[axis] = size;
  // With y up, distances from the top edge are negative: inset 10, size 40 and pivot 0.5 give -10
  // - 20 = -30.
  anchored[axis] = axis == 0 ? inset + size * pivot_.x : -inset - size * (1 - pivot_.y);
  Relayout(anchored);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Vector2 a = rect_.min;
  const Vector2 b = rect_.Max();
  out[0] = TransformPoint(Vector3(a.x, a.y, 0));
  out[1] = TransformPoint(Vector3(a.x, b.y, 0));
  out[2] = TransformPoint(Vector3(b.x, b.y, 0));
  out[3] = TransformPoint(Vector3(b.x, a.y, 0));
}

Rect RectTransform::GetWorldBounds() const {
  Vector3 c[4];
  GetWorldCorners(c);
  Vector2 lo(c[0]), hi(c[0]);
  for (const Vector3& p : c) {
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  return Rect{lo, hi - lo};
}

Vector2 RectTransform::WorldToLocal(Vector2 point) const {
  // Interface transforms are affine in the screen plane; invert the 2D part of the world matrix.
  const Matrix4& m = LocalToWorldMatrix();
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // A zero determinant, as with a scale of 0, has no inverse. The far point lies outside any
  // ordinary rectangle, so ContainsWorldPoint answers false.
  if (det == 0) return Vector2(1e30f);
  const Vector2 p = point - Vector2(m[3][0], m[3][1]);
  return Vector2((d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det);
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const { return rect_.Contains(WorldToLocal(point)); }

void RectTransform::OnParentChanged(bool worldPositionStays) {
  RectTransform* parent = ParentRect();
  // Without a rectangle as parent an empty one stands in, so the anchors add nothing and the size
  // is sizeDelta alone.
  const Rect newParent = parent ? parent->rect_ : Rect{};
  if (newParent == parentRect_) return;
  if (worldPositionStays) {
    // The base kept the world pivot and scale; keep the size too.
    const Vector2 size = rect_.size;
    parentRect_ = newParent;
    sizeDelta_ = size - newParent.size * (anchorMax_ - anchorMin_);
    // Read after parentRect_ is replaced, so the local position stays and the anchored position
    // adapts. The other branch reads it before, which keeps the anchored position and moves the
    // element.
    Relayout(GetAnchoredPosition());
  } else {
    const Vector2 anchored = GetAnchoredPosition();
    parentRect_ = newParent;
    Relayout(anchored);
  }
}

}  // namespace engine
