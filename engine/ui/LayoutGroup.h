#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Something that places rectangles: layout groups place their children, fitters size themselves.
// The rebuild runs four passes: widths are measured bottom-up and set top-down, then heights, so
// heights can depend on the widths just given (wrapped text, wrapping rows).
class LayoutController : public Component {
 public:
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual void SetLayoutHorizontal() {}
  virtual void SetLayoutVertical() {}
  // Fitters size their own rectangle and run before the groups that place children.
  virtual bool ControlsSelf() const { return false; }
  bool WantsFrameHooks() const override { return false; }

  RectTransform* rectTransform() const;

 private:
  mutable const Transform* rectFor_ = nullptr;
  mutable RectTransform* rect_ = nullptr;
};

// The base of layout groups: padding, the alignment of the content, and the children it places
// (active ones, in order, without LayoutElement::ignoreLayout).
class LayoutGroup : public LayoutController, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float MinWidth() const override { return minSize_[0]; }
  float MinHeight() const override { return minSize_[1]; }
  float PreferredWidth() const override { return preferredSize_[0]; }
  float PreferredHeight() const override { return preferredSize_[1]; }
  float FlexibleWidth() const override { return flexibleSize_[0]; }
  float FlexibleHeight() const override { return flexibleSize_[1]; }

  // Sizes an element reports to layout (the best-priority opinion of its components, 0 if none).
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  // All three at once (one look at the components).
  static void GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible);

 protected:
  // Fills children_ with the children that take part.
  void CollectChildren();
  // Alignment factor along an axis: 0 start (left / top), 0.5 middle, 1 end.
  float AlignmentOnAxis(int axis) const;
  float InnerSize(int axis) const;

  struct Child {
    RectTransform* rect;
    float min, preferred, flexible;  // along the axis of the last measuring pass
  };
  std::vector<Child> children_;  // refreshed at every pass; not kept between frames
  float minSize_[2] = {0, 0};
  float preferredSize_[2] = {0, 0};
  float flexibleSize_[2] = {-1, -1};
};

// Children in a row or a column, with spacing. childControl* lets the group set the children's
// sizes from their preferred sizes; childForceExpand* hands out leftover room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void CalculateLayoutInputHorizontal() override { CalculateAlong(0); }
  void CalculateLayoutInputVertical() override { CalculateAlong(1); }
  void SetLayoutHorizontal() override { SetAlong(0); }
  void SetLayoutVertical() override { SetAlong(1); }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void CalculateAlong(int axis);
  void SetAlong(int axis);
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Sizes its own rectangle to its content's preferred (or minimum) size along either axis.
class ContentSizeFitter : public LayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  bool ControlsSelf() const override { return true; }
  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }

 private:
  void Fit(int axis);
};

// Runs the layout passes over a subtree now, so sizes and places are right before the frame ends.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  // The same over a prepared list of controllers in hierarchy order (the canvas keeps one).
  static void Rebuild(const std::vector<LayoutController*>& controllers);
  static void CollectControllers(RectTransform& root, std::vector<LayoutController*>& out);
};

}  // namespace engine
