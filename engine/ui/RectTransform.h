#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasOverlay;
class Graphic;
class ILayoutElement;
class LayoutController;
class LayoutElement;
class RectMask2D;

// An axis-aligned rectangle in a transform's local units: min corner and size.
struct Rect {
  Vector2 min{0, 0};
  Vector2 size{0, 0};

  Vector2 Max() const { return min + size; }
  Vector2 Center() const { return min + size * 0.5f; }
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

// The transform of an interface element: a rectangle placed relative to its parent rectangle.
//
// Anchors (0..1 fractions of the parent rectangle) say where the element hangs; with both anchors
// equal the element has a fixed size (sizeDelta), with them apart it stretches with the parent by
// sizeDelta more. The pivot (0..1 of the element) is the point that the anchored position places
// and that rotation and scale turn around. The local position of the Transform is the pivot
// relative to the parent's pivot; anchoredPosition is derived from it, so code that moves the
// transform directly (tweens) and code that sets anchoredPosition agree.
//
// Units are canvas units: y up, x right.
class RectTransform : public Transform {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other);

  Vector2 GetAnchorMin() const { return anchorMin_; }
  Vector2 GetAnchorMax() const { return anchorMax_; }
  Vector2 GetPivot() const { return pivot_; }
  Vector2 GetSizeDelta() const { return sizeDelta_; }
  Vector2 GetAnchoredPosition() const;
  Vector2 GetOffsetMin() const { return GetAnchoredPosition() - sizeDelta_ * pivot_; }
  Vector2 GetOffsetMax() const { return GetAnchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

  // Anchors and pivot keep the anchored position and sizeDelta: the element moves with them.
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  // Offsets of the lower-left and upper-right corners from their anchors; each keeps the other.
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // The size along one axis (0 = x, 1 = y), whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local units, relative to the pivot.
  Rect GetRect() const { return rect_; }
  Vector2 GetSize() const { return rect_.size; }

  // World corners in order lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;
  // The axis-aligned box around the world corners (min, size).
  Rect GetWorldBounds() const;
  // Whether a world point (canvas screen pixels, z ignored) falls inside the rotated rectangle.
  bool ContainsWorldPoint(Vector2 point) const;
  // World point to this rectangle's local plane (relative to the pivot).
  Vector2 WorldToLocal(Vector2 point) const;

  // Re-parenting (Transform::SetParent) keeps the world placement and size when
  // worldPositionStays (the default), otherwise the anchored position and sizeDelta.

  // For layout controllers: places the element along one axis (0 = x from the left edge, 1 = y
  // from the top edge) at `inset` from that parent edge with `size`, anchoring it to that edge.
  void SetInsetAndSizeFromParentEdge(int axis, float inset, float size);

  // Grows with every change of the rectangle's own geometry (size, pivot), for caches of content.
  uint64_t GetRectVersion() const { return rectVersion_; }

  // The interface components of this object, found once and looked up again only when the
  // object's component list changes, so the per-frame passes need no type tests.
  struct Parts {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    CanvasOverlay* overlay = nullptr;
    Component* overlayComponent = nullptr;
    LayoutElement* layoutElement = nullptr;
    RectMask2D* mask = nullptr;
    static constexpr int kMax = 4;
    ILayoutElement* elements[kMax] = {};
    Component* elementComponents[kMax] = {};
    int elementCount = 0;
    LayoutController* controllers[kMax] = {};  // fitters first
    int controllerCount = 0;
  };
  const Parts& GetParts() const;
  // The children that are rectangles, in order (refreshed when the children change).
  const std::vector<RectTransform*>& RectChildren() const;

 protected:
  void OnParentChanged(bool worldPositionStays) override;

 private:
  RectTransform* ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  Rect ComputeRect() const;
  // Re-evaluates this rectangle after the parent's rectangle changed from `oldParent`, keeping the
  // anchored position; cascades to children when its own rectangle changed.
  void FollowParent(const Rect& oldParent, const Rect& newParent);
  // Applies a change of anchors, pivot or sizeDelta that keeps `anchored`.
  void Relayout(Vector2 anchored);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Rect parentRect_;  // the parent's rectangle as this element last followed it
  Rect rect_{{-50, -50}, {100, 100}};
  uint64_t rectVersion_ = 1;
  mutable Parts parts_;
  mutable uint64_t partsKey_ = 0;
  mutable std::vector<RectTransform*> rectChildren_;
  mutable uint64_t childrenKey_ = 0;
};

}  // namespace engine
