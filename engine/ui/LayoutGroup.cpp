#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutController::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

namespace {
enum class Want { Min, Preferred, Flexible };

float Opinion(const RectTransform& rect, int axis, Want want) {
  float best = -1;
  int bestPriority = -1000000;
  for (const auto& c : rect.gameObject().Components()) {
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || !c->enabled()) continue;
    float v = -1;
    switch (want) {
      case Want::Min: v = axis == 0 ? e->MinWidth() : e->MinHeight(); break;
      case Want::Preferred: v = axis == 0 ? e->PreferredWidth() : e->PreferredHeight(); break;
      case Want::Flexible: v = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight(); break;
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
  const auto* element = rect.gameObject().GetComponent<LayoutElement>();
  return element && element->enabled() && element->ignoreLayout;
}
}  // namespace

float LayoutGroup::GetMinSize(const RectTransform& rect, int axis) { return std::max(0.0f, Opinion(rect, axis, Want::Min)); }

float LayoutGroup::GetPreferredSize(const RectTransform& rect, int axis) {
  return std::max({0.0f, Opinion(rect, axis, Want::Min), Opinion(rect, axis, Want::Preferred)});
}

float LayoutGroup::GetFlexibleSize(const RectTransform& rect, int axis) {
  return std::max(0.0f, Opinion(rect, axis, Want::Flexible));
}

void LayoutGroup::CollectChildren() {
  children_.clear();
  for (Transform* child : transform().Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || !rect->gameObject().activeInHierarchy() || Ignored(*rect)) continue;
    children_.push_back(rect);
  }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

float LayoutGroup::InnerSize(int axis) const {
  const RectTransform* rt = rectTransform();
  const float size = rt ? rt->GetSize()[axis] : 0.0f;
  return size - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlong(int axis) {
  CollectChildren();
  const bool main = axis == (vertical_ ? 1 : 0);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  float totalMin = 0, totalPreferred = 0, totalFlexible = 0;
  for (const RectTransform* child : children_) {
    const float current = child->GetSize()[axis];
    const float mn = control ? GetMinSize(*child, axis) : current;
    const float pref = control ? std::max(mn, GetPreferredSize(*child, axis)) : current;
    float flex = control ? GetFlexibleSize(*child, axis) : 0.0f;
    if (expand) flex = std::max(flex, 1.0f);
    if (main) {
      totalMin += mn;
      totalPreferred += pref;
      totalFlexible += flex;
    } else {
      totalMin = std::max(totalMin, mn);
      totalPreferred = std::max(totalPreferred, pref);
      totalFlexible = std::max(totalFlexible, flex);
    }
  }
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
  const bool main = axis == (vertical_ ? 1 : 0);
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float start = axis == 0 ? padding.left : padding.top;
  const float inner = InnerSize(axis);
  const float align = AlignmentOnAxis(axis);
  if (!main) {
    for (RectTransform* child : children_) {
      float size = child->GetSize()[axis];
      if (control) {
        const float mn = GetMinSize(*child, axis);
        size = expand ? std::max(inner, mn) : std::clamp(GetPreferredSize(*child, axis), mn, std::max(inner, mn));
      }
      child->SetInsetAndSizeFromParentEdge(axis, start + (inner - size) * align, size);
    }
    return;
  }
  if (children_.empty()) return;
  const float gaps = spacing * static_cast<float>(children_.size() - 1);
  float sumMin = 0, sumPref = 0, sumFlex = 0;
  for (const RectTransform* child : children_) {
    const float current = child->GetSize()[axis];
    const float mn = control ? GetMinSize(*child, axis) : current;
    sumMin += mn;
    sumPref += control ? std::max(mn, GetPreferredSize(*child, axis)) : current;
    float flex = control ? GetFlexibleSize(*child, axis) : 0.0f;
    if (expand) flex = std::max(flex, 1.0f);
    sumFlex += flex;
  }
  const float extra = inner - gaps - sumPref;
  // Shrink towards the minimum sizes when the preferred ones do not fit.
  const float shrink = (extra < 0 && sumPref > sumMin) ? std::clamp((inner - gaps - sumMin) / (sumPref - sumMin), 0.0f, 1.0f) : 1.0f;
  float pos = start;
  if (extra > 0 && sumFlex <= 0) pos += extra * align;
  for (RectTransform* child : children_) {
    const float current = child->GetSize()[axis];
    const float mn = control ? GetMinSize(*child, axis) : current;
    const float pref = control ? std::max(mn, GetPreferredSize(*child, axis)) : current;
    float flex = control ? GetFlexibleSize(*child, axis) : 0.0f;
    if (expand) flex = std::max(flex, 1.0f);
    float size = mn + (pref - mn) * shrink;
    float slot = size;
    if (extra > 0 && sumFlex > 0) {
      const float share = extra * flex / sumFlex;
      if (control) {
        size += share;
        slot = size;
      } else {
        slot += share;
      }
    }
    child->SetInsetAndSizeFromParentEdge(axis, pos + (slot - size) * align, size);
    pos += slot + spacing;
  }
}

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  RectTransform* rt = rectTransform();
  if (mode == FitMode::Unconstrained || !rt) return;
  const float size = mode == FitMode::MinSize ? LayoutGroup::GetMinSize(*rt, axis) : LayoutGroup::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis, size);
}

void LayoutRebuilder::CollectControllers(RectTransform& root, std::vector<LayoutController*>& out) {
  GameObject& object = root.gameObject();
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.Components()) {  // fitters first: they size the rectangle the groups fill
    auto* controller = dynamic_cast<LayoutController*>(c.get());
    if (controller && controller->enabled() && controller->ControlsSelf()) out.push_back(controller);
  }
  for (const auto& c : object.Components()) {
    auto* controller = dynamic_cast<LayoutController*>(c.get());
    if (controller && controller->enabled() && !controller->ControlsSelf()) out.push_back(controller);
  }
  for (Transform* child : root.Children()) {
    if (auto* rect = dynamic_cast<RectTransform*>(child)) CollectControllers(*rect, out);
  }
}

void LayoutRebuilder::Rebuild(const std::vector<LayoutController*>& controllers) {
  for (size_t i = controllers.size(); i-- > 0;) controllers[i]->CalculateLayoutInputHorizontal();
  for (LayoutController* c : controllers) c->SetLayoutHorizontal();
  for (size_t i = controllers.size(); i-- > 0;) controllers[i]->CalculateLayoutInputVertical();
  for (LayoutController* c : controllers) c->SetLayoutVertical();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
  std::vector<LayoutController*> controllers;
  CollectControllers(root, controllers);
  Rebuild(controllers);
}

}  // namespace engine
