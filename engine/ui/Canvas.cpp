/*
 * Fits root canvases to the window and turns the tree under a canvas into a flat list of things to
 * draw. UpdateLayout fits, lays out and records entries; BuildBatch then replays them into quads,
 * so it shows the tree as the last UpdateLayout found it. The entries hold raw pointers and must
 * be recorded anew after elements are destroyed. The screen size and the list of enabled canvases
 * are shared by the whole process.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
Vector2 g_screen{1080, 1920};
}

// Copies only the authored settings. The recorded entries, graphics and controllers point into the
// source's own tree, so the copy starts without them and gathers its own in UpdateLayout.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      sortOrder(other.sortOrder) {}

void SortCanvases(std::vector<Canvas*>& canvases, bool descending) {
  for (size_t i = 1; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    size_t j = i;
    // The strict comparisons stop at an equal sortOrder, which is what keeps ties in their
    // incoming order in both directions.
    while (j > 0 &&
           (descending ? canvases[j - 1]->sortOrder < c->sortOrder : canvases[j - 1]->sortOrder > c->sortOrder)) {
      canvases[j] = canvases[j - 1];
      --j;
    }
    canvases[j] = c;
  }
}

// At least one pixel each way, so the logarithms in ScaleFactor stay finite.
void Canvas::SetScreenSize(int width, int height) { g_screen = Vector2(std::max(width, 1), std::max(height, 1)); }
Vector2 Canvas::ScreenSize() { return g_screen; }

float Canvas::ScaleFactor() const {
  const float logW = std::log2(g_screen.x / std::max(referenceResolution.x, 1.0f));
  const float logH = std::log2(g_screen.y / std::max(referenceResolution.y, 1.0f));
  // A 540x1920 window against 1080x1920 gives logW -1 and logH 0: the scale is 0.5 at match 0, 1
  // at match 1 and about 0.71 at match 0.5.
  return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::IsRootCanvas() const {
  for (Transform* t = transform().GetParent(); t; t = t->GetParent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::Awake() { UpdateLayout(); }
namespace {
std::vector<Canvas*>& Live() {
  static std::vector<Canvas*> live;
  return live;
}
void Forget(Canvas* canvas) { std::erase(Live(), canvas); }
}  // namespace

void Canvas::OnEnable() {
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
  UpdateLayout();
}

void Canvas::OnDisable() { Forget(this); }

// Also covers a canvas destroyed without OnDisable, which would otherwise leave a dangling pointer
// in the live list.
Canvas::~Canvas() { Forget(this); }

void Canvas::CollectLive(std::vector<Canvas*>& out) {
  for (Canvas* c : Live()) {
    if (c->gameObject().activeInHierarchy() && !c->gameObject().IsDestroyPending()) out.push_back(c);
  }
  // Creation order, as a search of the scene's objects would give them: ties in sort order keep it.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // The live list is in order of enabling, and a canvas that is switched off and on again moves
    // to its end.
    return a->gameObject().GetInstanceID() < b->gameObject().GetInstanceID();
  });
}

void Canvas::FitToScreen() {
  RectTransform* rt = rectTransform();
  if (rt && IsRootCanvas()) {
    const float s = ScaleFactor();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Size times scale gives the window again: at 540x1200 with scale 0.5 the rectangle is
    // 1080x2400 units, drawn over 540x1200 pixels.
    rt->SetSizeDelta(g_screen / s);
    if (rt->GetLocalScale() != Vector3(s, s, 1)) rt->SetLocalScale(Vector3(s, s, 1));
    const Vector3 center(g_screen * 0.5f, 0);
    if (rt->GetLocalPosition() != center) rt->SetLocalPosition(center);
    if (rt->GetLocalRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
}

void Canvas::UpdateLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // The order matters: the controllers work within the fitted rectangle, and Collect reads mask
  // bounds that are right only once layout is done.
  FitToScreen();
  controllers_.clear();
  LayoutRebuilder::CollectControllers(*rt, controllers_);
  LayoutRebuilder::Rebuild(controllers_);
  entries_.clear();
  graphics_.clear();
  if (gameObject().activeInHierarchy() && enabled()) Collect(*rt, 1.0f, true, nullptr);
}

Rect IntersectRects(const Rect& a, const Rect& b) {
  const Vector2 lo = glm::max(a.min, b.min);
  // Raising hi to at least lo keeps the size from going negative: spans 0 to 10 and 20 to 30 give
  // lo 20, hi 20 and size 0.
  const Vector2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
  return Rect{lo, hi - lo};
}

// Walks depth first: a node's graphic comes before its children and its overlay after them, so the
// overlay lies on top. Alpha and clip pass down by value, so siblings do not affect each other.
void Canvas::Collect(RectTransform& node, float alpha, bool isRoot, const Rect* clip) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  const RectTransform::Parts& parts = node.GetParts();
  if (!isRoot && parts.canvas && !parts.canvas->enabled()) return;
  if (CanvasGroup* group = parts.group; group && group->enabled()) {
    // Nested groups at 0.5 and 0.5 give 0.25; an inner one that ignores its parents stays at 0.5.
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
  }
  Graphic* graphic = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
  CanvasOverlay* overlay = parts.overlay && parts.overlayComponent->enabled() ? parts.overlay : nullptr;
  const Rect noClip;
  if (graphic) {
    entries_.push_back({graphic, nullptr, alpha, clip != nullptr, clip ? *clip : noClip});
    graphics_.push_back(graphic);
  }
  Rect masked;
  // Set after the node's own graphic is recorded, so a mask clips its children and its overlay but
  // not that graphic. The pointer refers to a local, which is why entries copy the box.
  if (parts.mask && parts.mask->enabled()) {
    masked = clip ? IntersectRects(*clip, node.GetWorldBounds()) : node.GetWorldBounds();
    clip = &masked;
  }
  for (RectTransform* child : node.RectChildren()) Collect(*child, alpha, false, clip);
  if (overlay) entries_.push_back({nullptr, overlay, alpha, clip != nullptr, clip ? *clip : noClip});
}

void Canvas::BuildBatch(CanvasBatch& out) {
  out.Clear();
  out.sortOrder = sortOrder;
  for (const Entry& e : entries_) {
    // Marks where this entry's quads begin, so its clip box leaves earlier entries alone.
    const size_t first = out.QuadCount();
    if (e.graphic) {
      e.graphic->Populate(out, e.alpha);
    } else {
      e.overlay->PopulateOverlay(out, e.alpha);
    }
    if (e.clipped) out.ClipQuads(first, e.clip.min, e.clip.Max());
  }
}

}  // namespace engine
