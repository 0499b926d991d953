#include "content/KeepClearOfPinnedPanels.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace {

std::vector<engine::Ref<KeepClearOfPinnedPanels>>& Marked() {
  static std::vector<engine::Ref<KeepClearOfPinnedPanels>> marked;
  return marked;
}

// The rectangle as it shows once its own scale is back to 1: its corners placed by its parent.
engine::Rect FullSize(const engine::RectTransform& rect) {
  const engine::Rect local = rect.GetRect();
  const engine::Vector3 at = rect.GetLocalPosition();
  const engine::Transform* parent = rect.GetParent();
  const engine::Matrix4 toWorld = parent ? parent->LocalToWorldMatrix() : engine::Matrix4(1);
  const engine::Vector2 a(toWorld * engine::Vector4(at.x + local.min.x, at.y + local.min.y, 0, 1));
  const engine::Vector2 b(toWorld * engine::Vector4(at.x + local.Max().x, at.y + local.Max().y, 0, 1));
  const engine::Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo, hi - lo};
}

}  // namespace

void KeepClearOfPinnedPanels::OnEnable() { Marked().emplace_back(this); }

void KeepClearOfPinnedPanels::OnDisable() {
  std::erase_if(Marked(), [this](const engine::Ref<KeepClearOfPinnedPanels>& m) { return !m || m.Get() == this; });
}

void KeepClearOfPinnedPanels::ShownAreas(std::vector<engine::Rect>& out) {
  out.clear();
  for (const auto& m : Marked()) {
    const KeepClearOfPinnedPanels* marked = m.Get();
    if (!marked || !marked->gameObject().activeInHierarchy()) continue;
    out.push_back(FullSize(static_cast<const engine::RectTransform&>(marked->transform())));
  }
}
