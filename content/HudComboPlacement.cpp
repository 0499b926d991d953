#include "content/HudComboPlacement.h"

#include <algorithm>

#include "content/Hud.h"
#include "content/PerformanceContent.h"
#include "console/performance/PerformanceManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::RectTransform* AsRect(engine::Transform* t) { return static_cast<engine::RectTransform*>(t); }

}  // namespace

void HudComboPlacement::Awake() { authored_ = AsRect(&transform())->GetAnchoredPosition(); }

void HudComboPlacement::LateUpdate() {
  engine::RectTransform* combo = AsRect(&transform());
  engine::RectTransform* parent = AsRect(combo->GetParent());
  if (!parent) return;
  const engine::Rect area = parent->GetRect();  // the canvas, in its units, around its centre
  const engine::Vector2 half = combo->GetSize() * 0.5f;
  engine::Vector2 place = authored_;

  // Below the top controls, even at the biggest pulse.
  const float highest = area.Max().y - content::kHudTopControls - half.y * kMaxScale;
  place.y = std::min(place.y, highest);
  // Wider than tall, the wave fills the middle of the screen and the sides show open city.
  if (area.size.x > area.size.y) place.x = area.min.x + area.size.x * kSideCentre;

  // Clear of a pinned overlay on the right: in the room left of its modules that meet the band.
  const PerformanceManager* overlay = content::PerformanceOverlay();
  const engine::Rect world = parent->GetWorldBounds();
  if (overlay && overlay->gameObject().activeInHierarchy() && area.size.x > 0 && world.size.x > 0) {
    const float toCanvas = area.size.x / world.size.x;  // canvas units per screen pixel
    const float bandLow = place.y - half.y * kMaxScale - kMargin, bandHigh = place.y + half.y * kMaxScale + kMargin;
    float left = area.Max().x;
    for (engine::Transform* child : overlay->transform().Children()) {
      if (!child->gameObject().activeInHierarchy()) continue;
      const engine::Rect r = AsRect(child)->GetWorldBounds();
      const float low = area.min.y + (r.min.y - world.min.y) * toCanvas;
      const float high = area.min.y + (r.Max().y - world.min.y) * toCanvas;
      if (high < bandLow || low > bandHigh) continue;
      left = std::min(left, area.min.x + (r.min.x - world.min.x) * toCanvas);
    }
    if (left < place.x + half.x) place.x = (area.min.x + left - kMargin) * 0.5f;
  }
  if (combo->GetAnchoredPosition() != place) combo->SetAnchoredPosition(place);
}
