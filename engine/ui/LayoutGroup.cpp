/*
 * Turns the sizes that elements report into rectangles for groups' children and for self-sizing
 * fitters. CollectControllers lists the controllers parents first; Rebuild walks that list
 * backwards to measure and forwards to place, one axis after the other. CalculateAlong stores each
 * child's sizes in children_, and SetAlong for the same axis reads them, so the two must run as a
 * pair. Placement goes through RectTransform, which passes size changes on to stretched children.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The cast runs again only when the transform's address changes; a failed cast is remembered as
// null too, so callers must check the result.
RectTransform* LayoutController::rectTransform() const {
  const Transform* t = &transform();
  if (t != rectFor_) {
    rectFor_ = t;
    rect_ = dynamic_cast<RectTransform*>(&transform());
  }
  return rect_;
}

namespace {
enum class Want { Min, Preferred, Flexible };

// Negative values are skipped before priorities are compared, so a high-priority component with no
// opinion does not hide a lower one. Equal priorities give the larger value: 80 and 120 at
// priority 0 give 120, but a 50 at priority 1 beats both.
float Opinion(const RectTransform& rect, int axis, Want want) {
  float best = -1;
  int bestPriority = -1000000;
  const RectTransform::Parts& parts = rect.GetParts();
  for (int i = 0; i < parts.elementCount; ++i) {
    const ILayoutElement* e = parts.elements[i];
    if (!parts.elementComponents[i]->enabled()) continue;
    float v = -1;
    switch (want) {
      case Want::Min:
        v = axis == 0 ? e->MinWidth() : e->MinHeight();
        break;
      case Want::Preferred:
        v = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
        break;
      case Want::Flexible:
        v = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight();
        break;
    }
    if (v < 0) continue;
    const int priority = e->LayoutPriority();
    if (priority > bestPriority) {
      bestPriority = priority;
      best = v;
    } else if (priority == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}

bool Ignored(const RectTransform& rect) {
  const LayoutElement* element = rect.GetParts().layoutElement;
  return element && element->enabled() && element->ignoreLayout;
}
}  // namespace

// Applies the rule of Opinion to the three sizes separately, so the minimum may come from one
// component and the preferred size from another.
void LayoutGroup::GetSizes(const RectTransform& rect, int axis, float& min, float& preferred, float& flexible) {
  float values[3] = {-1, -1, -1};
  int priorities[3] = {-1000000, -1000000, -1000000};
  const RectTransform::Parts& parts = rect.GetParts();
  for (int i = 0; i < parts.elementCount; ++i) {
    if (!parts.elementComponents[i]->enabled()) continue;
    const ILayoutElement* e = parts.elements[i];
    const int priority = e->LayoutPriority();
    const float v[3] = {axis == 0 ? e->MinWidth() : e->MinHeight(),
                        axis == 0 ? e->PreferredWidth() : e->PreferredHeight(),
                        axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight()};
    for (int k = 0; k < 3; ++k) {
      if (v[k] < 0) continue;
      if (priority > priorities[k]) {
        priorities[k] = priority;
        values[k] = v[k];
      } else if (priority == priorities[k]) {
        values[k] = std::max(values[k], v[k]);
      }
    }
  }
  min = std::max(0.0f, values[0]);
  // The preferred size never falls below the minimum: minimum 60 with preferred 40 reports 60.
  // SetAlong's shrinking and clamping rely on that order.
  preferred = std::max({0.0f, values[0], values[1]});
  flexible = std::max(0.0f, values[2]);
}

float LayoutGroup::GetMinSize(const RectTransform& rect, int axis) {
  return std::max(0.0f, Opinion(rect, axis, Want::Min));
}

float LayoutGroup::GetPreferredSize(const RectTransform& rect, int axis) {
  return std::max({0.0f, Opinion(rect, axis, Want::Min), Opinion(rect, axis, Want::Preferred)});
}

float LayoutGroup::GetFlexibleSize(const RectTransform& rect, int axis) {
  return std::max(0.0f, Opinion(rect, axis, Want::Flexible));
}

void LayoutGroup::CollectChildren() {
  children_.clear();
  RectTransform* self = rectTransform();
  if (!self) return;
  for (RectTransform* rect : self->RectChildren()) {
    if (!rect->gameObject().activeInHierarchy() || Ignored(*rect)) continue;
    // The zeros are placeholders until CalculateAlong writes the measured sizes.
    children_.push_back({rect, 0, 0, 0});
  }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  // Reads the enum value as row * 3 + column. Value 5 gives column 2, so 1.0 across, and row 1, so
  // 0.5 down; the integer division has to happen before the multiplication.
  return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

float LayoutGroup::InnerSize(int axis) const {
  const RectTransform* rt = rectTransform();
  const float size = rt ? rt->GetSize()[axis] : 0.0f;
  // Goes negative when the padding is larger than the rectangle.
  return size - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlong(int axis) {
  CollectChildren();
  const bool main = axis == (vertical_ ? 1 : 0);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
  for (Child& child : children_) {
    float mn = 0, pref = 0, flex = 0;
    if (control) {
      GetSizes(*child.rect, axis, mn, pref, flex);
    } else {
      // An uncontrolled child counts with its present size as both minimum and preferred, which
      // leaves SetAlong nothing to shrink.
      mn = pref = child.rect->GetSize()[axis];
    }
    // Forced expansion gives a child a weight of at least 1, and a larger weight of its own is
    // kept.
    if (expand) flex = std::max(flex, 1.0f);
    child.min = mn;
    child.preferred = std::max(mn, pref);
    child.flexible = flex;
    // Sizes add up along the main axis; across it the largest child decides.
    if (main) {
      totalMin += mn;
      totalPreferred += child.preferred;
      totalFlexible += flex;
    } else {
      totalMin = std::max(totalMin, mn);
      totalPreferred = std::max(totalPreferred, child.preferred);
      totalFlexible = std::max(totalFlexible, flex);
    }
  }
  // The empty check also keeps size() - 1 from wrapping around, as the size is unsigned.
  if (main && !children_.empty()) {
    const float gaps = spacing * static_cast<float>(children_.size() - 1);
    totalMin += gaps;
    totalPreferred += gaps;
  }
  minSize_[axis] = totalMin + pad;
  preferredSize_[axis] = totalPreferred + pad;
  flexibleSize_[axis] = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::SetAlong(int axis) {
  // Uses the sizes measured by the pass just before for this axis.
  const bool main = axis == (vertical_ ? 1 : 0);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float start = axis == 0 ? padding.left : padding.top;
  const float inner = InnerSize(axis);
  const float align = AlignmentOnAxis(axis);
  if (!main) {
    for (const Child& child : children_) {
      float size = child.rect->GetSize()[axis];
      if (control)
        size = expand ? std::max(inner, child.min) : std::clamp(child.preferred, child.min, std::max(inner, child.min));
      child.rect->SetInsetAndSizeFromParentEdge(axis, start + (inner - size) * align, size);
    }
    return;
  }
  if (children_.empty()) return;
  const float gaps = spacing * static_cast<float>(children_.size() - 1);
  float sumMin = 0, sumPref = 0, sumFlex = 0;
  for (const Child& child : children_) {
    sumMin += child.min;
    sumPref += child.preferred;
    sumFlex += child.flexible;
  }
  // Room left once every child has its preferred size. Inner 320, two gaps of 10 and preferred
  // sizes totalling 240 leave 60; a negative value means they do not fit.
  const float extra = inner - gaps - sumPref;
  // Shrink towards the minimum sizes when the preferred ones do not fit.
  const float shrink =
      (extra < 0 && sumPref > sumMin) ? std::clamp((inner - gaps - sumMin) / (sumPref - sumMin), 0.0f, 1.0f) : 1.0f;
  float pos = start;
  // Leftover room moves the whole row only when no child is flexible; otherwise the loop below
  // hands it out as shares.
  if (extra > 0 && sumFlex <= 0) pos += extra * align;
  for (const Child& child : children_) {
    float size = child.min + (child.preferred - child.min) * shrink;
    float slot = size;
    if (extra > 0 && sumFlex > 0) {
      const float share = extra * child.flexible / sumFlex;
      if (control) {
        size += share;
        slot = size;
      } else {
        // An uncontrolled child keeps its size. Its share widens only the slot, and the child is
        // aligned inside that slot.
        slot += share;
      }
    }
    child.rect->SetInsetAndSizeFromParentEdge(axis, pos + (slot - size) * align, size);
    pos += slot + spacing;
  }
}

// The size comes from the other components on the same object, such as a group measured in the
// pass just before. If none has an opinion, the result is 0 and the rectangle collapses on that
// axis.
void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = rectTransform();
  if (mode == FitMode::Unconstrained || !rt) return;
  const float size =
      mode == FitMode::MinSize ? LayoutGroup::GetMinSize(*rt, axis) : LayoutGroup::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis, size);
}

void LayoutRebuilder::CollectControllers(RectTransform& root, std::vector<LayoutController*>& out) {
  GameObject& object = root.gameObject();
  // An inactive object ends the walk for its whole subtree, whereas a disabled controller is left
  // out but its children are still visited.
  if (!object.activeInHierarchy()) return;
  const RectTransform::Parts& parts = root.GetParts();  // fitters come first in the list
  for (int i = 0; i < parts.controllerCount; ++i) {
    if (parts.controllers[i]->enabled()) out.push_back(parts.controllers[i]);
  }
  for (RectTransform* child : root.RectChildren()) CollectControllers(*child, out);
}

// Measuring backwards lets inner groups report before the outer ones ask; placing forwards gives a
// group its own size before it divides it. Widths must be finished before heights are measured,
// since children_ holds one axis at a time and the vertical measurement overwrites it.
void LayoutRebuilder::Rebuild(const std::vector<LayoutController*>& controllers) {
  for (size_t i = controllers.size(); i-- > 0;) controllers[i]->CalculateLayoutInputHorizontal();
  for (LayoutController* c : controllers) c->SetLayoutHorizontal();
  for (size_t i = controllers.size(); i-- > 0;) controllers[i]->CalculateLayoutInputVertical();
  for (LayoutController* c : controllers) c->SetLayoutVertical();
}

// Covers root and what lies below it; controllers above root are not run.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  std::vector<LayoutController*> controllers;
  CollectControllers(root, controllers);
  Rebuild(controllers);
}

}  // namespace engine
