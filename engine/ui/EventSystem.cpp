#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
EventSystem* g_current = nullptr;

template <class I>
bool Takes(const GameObject& object) {
  for (const auto& c : object.Components()) {
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  }
  return false;
}

// The first object from `start` up its parents with a live component implementing I.
template <class I>
GameObject* FindHandler(GameObject* start) {
  // A null start, as when the pointer is over nothing, yields null.
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->GetParent()) {
    if (Takes<I>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// Calls every live component of `object` implementing I; a handler may destroy or add components.
template <class I, class F>
void Execute(GameObject* object, F call) {
  if (!object) return;
  const Ref<GameObject> alive(object);
  // The object is tested and the list indexed afresh on each round, because the handler just
  // called may have destroyed the object or changed its component list, which would break an
  // iterator.
  for (size_t i = 0; alive && i < object->Components().size(); ++i) {
    Component* c = object->Components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<I*>(c)) {
      Runtime::Current().SafeCall(*c, "pointer event", [&] { call(*handler); });
    }
  }
}
}  // namespace

EventSystem::EventSystem() : previous_(g_current) {
  g_current = this;
  hits_.reserve(64);
  canvases_.reserve(16);
}

EventSystem::~EventSystem() {
  if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() { return g_current; }

void EventSystem::RaycastNode(RectTransform& node, Vector2 point, bool allowed, bool clippedOut, int sortOrder,
                              std::vector<RaycastResult>& out) {
  GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  const RectTransform::Parts& parts = node.GetParts();
  // A disabled canvas takes its whole subtree out of the search, while a disabled graphic below
  // only loses its own hit.
  if (parts.canvas && !parts.canvas->enabled()) return;
  if (CanvasGroup* group = parts.group; group && group->enabled()) {
    // Top-down form of the CanvasGroup walk: ignoreParentGroups discards a refusal inherited from
    // above, but the group's own blocksRaycasts still counts. The result is passed by value, so
    // siblings do not affect each other.
    allowed = (group->ignoreParentGroups ? true : allowed) && group->blocksRaycasts;
  }
  Graphic* graphic = parts.graphic && parts.graphic->enabled() ? parts.graphic : nullptr;
  // Decided before the mask below changes clippedOut, so a mask clips its descendants but not the
  // element it sits on.
  const bool hitsSelf = graphic && allowed && !clippedOut && graphic->raycastTarget && node.ContainsWorldPoint(point);
  // A mask hides what lies outside it from hits too.
  if (parts.mask && parts.mask->enabled() && !node.GetWorldBounds().Contains(point)) clippedOut = true;
  // Reverse draw order: later children are on top, and children above their parent.
  const std::vector<RectTransform*>& children = node.RectChildren();
  for (size_t i = children.size(); i-- > 0;) RaycastNode(*children[i], point, allowed, clippedOut, sortOrder, out);
  if (hitsSelf) {
    out.push_back({&object, graphic, sortOrder});
  }
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& out) {
  out.clear();
  if (!Runtime::HasCurrent()) return;
  canvases_.clear();
  Canvas::CollectLive(canvases_);
  // Nested canvases are reached through the tree of their root; starting from them as well would
  // report their elements twice.
  std::erase_if(canvases_, [](const Canvas* c) { return !c->enabled() || !c->IsRootCanvas() || !c->rectTransform(); });
  // Hits are appended canvas by canvas, so this order decides whose elements come first in the
  // result.
  SortCanvases(canvases_, true);
  for (Canvas* canvas : canvases_) {
    canvas->FitToScreen();
    RaycastNode(*canvas->rectTransform(), point, true, false, canvas->sortOrder, out);
  }
}

bool EventSystem::IsPointerOverUI() {
  // Uses the position of the last Feed, which is (0, 0) before the first one, and overwrites the
  // hits_ buffer shared with Hovered.
  RaycastAll(last_.position, hits_);
  return !hits_.empty();
}

GameObject* EventSystem::Hovered(Vector2 point) {
  RaycastAll(point, hits_);
  return hits_.empty() ? nullptr : hits_.front().gameObject;
}

void EventSystem::SetSelected(GameObject* object) {
  if (selected_.Get() == object) return;
  GameObject* old = selected_.Get();
  // Stored before the handlers run, so a handler that asks for Selected() already sees the new
  // object.
  selected_ = Ref<GameObject>(object);
  Execute<ISelectHandler>(old, [](ISelectHandler& h) { h.OnDeselect(); });
  Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Feed(const PointerState& pointer) {
  if (releaseDeferred_) {
    releaseDeferred_ = false;
    last_.position = deferredReleaseAt_;
    if (pressed_) Release();
  }
  last_ = pointer;
  if (pointer.down) Press();
  // A quick click (down and up within one frame) releases at the next frame's feed: what acts on
  // presses in its own frame update (the object picker on the scene) sees the press in progress
  // and can take it, as it does with a slower click.
  if (pressed_ && pointer.down && pointer.up) {
    releaseDeferred_ = true;
    deferredReleaseAt_ = pointer.position;
    return;
  }
  // A release ends the gesture where it is; its own movement is not a drag step.
  if (pressed_ && pointer.up) {
    Release();
  } else if (pressed_ && pointer.held) {
    Move();
  }
}

void EventSystem::Press() {
  const Vector2 p = last_.position;
  GameObject* hovered = Hovered(p);
  // Starts from a fresh event so that nothing of the last gesture remains, above all a
  // useDragThreshold that a handler cleared.
  data_ = PointerEventData{};
  data_.position = p;
  data_.pressPosition = p;
  data_.hovered = hovered;
  GameObject* selectable = FindHandler<ISelectHandler>(hovered);
  // Pressing where nothing selectable lies passes null here and so clears the selection, which
  // ends editing in a focused text field.
  if (selectable != selected_.Get()) SetSelected(selectable);
  GameObject* press = FindHandler<IPointerDownHandler>(hovered);
  data_.pointerPress = press;
  Execute<IPointerDownHandler>(press, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // Without a down handler the click handler becomes the press object, since Release clicks only
  // when the press object and the click object are the same.
  if (!press) press = FindHandler<IPointerClickHandler>(hovered);
  press_ = Ref<GameObject>(press);
  GameObject* drag = FindHandler<IDragHandler>(hovered);
  drag_ = Ref<GameObject>(drag);
  Execute<IInitializePotentialDragHandler>(
      drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
  pressed_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  lastPosition_ = p;
}

void EventSystem::Move() {
  const Vector2 p = last_.position;
  data_.position = p;
  data_.delta = p - lastPosition_;
  data_.pointerPress = press_.Get();
  GameObject* drag = drag_.Get();
  if (drag && !dragging_) {
    // Measured from where the press began, not from the last step: with a threshold of 10, a press
    // at (100, 100) becomes a drag at (106, 108), as the length of (6, 8) is 10.
    const bool past = !data_.useDragThreshold || glm::length(p - data_.pressPosition) >= dragThreshold;
    if (past) {
      dragging_ = true;
      data_.dragging = true;
      Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
      // An object that takes both press and drag keeps its press, so it can still click if
      // released over itself.
      if (press_.Get() != drag) {
        // Another object took the gesture: the press ends here and will not click.
        Execute<IPointerUpHandler>(press_.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        press_ = Ref<GameObject>();
        eligibleForClick_ = false;
      }
    }
  }
  // drag_ is read again because the handlers above may have destroyed the object. The first OnDrag
  // comes in the same step as OnBeginDrag and carries only this step's delta, not the way
  // travelled below the threshold. A still pointer sends no OnDrag.
  if (dragging_ && data_.delta != Vector2(0) && (drag = drag_.Get())) {
    Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(data_); });
  }
  lastPosition_ = p;
}

void EventSystem::Release() {
  const Vector2 p = last_.position;
  data_.position = p;
  data_.delta = Vector2(0);
  GameObject* press = press_.Get();
  data_.pointerPress = press;
  Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // Searched again after the up handlers, which may have changed what lies under the pointer.
  GameObject* hovered = Hovered(p);
  data_.hovered = hovered;
  GameObject* click = FindHandler<IPointerClickHandler>(hovered);
  if (press && press == click && eligibleForClick_) {
    Execute<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (dragging_) {
    Execute<IEndDragHandler>(drag_.Get(), [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
  }
  // The gesture is reset only after up, click and end drag have run in that order, because the end
  // drag still needs dragging_ and drag_.
  pressed_ = false;
  dragging_ = false;
  data_.dragging = false;
  press_ = Ref<GameObject>();
  drag_ = Ref<GameObject>();
}

bool EventSystem::WantsTextInput() const {
  GameObject* selected = selected_.Get();
  if (!selected) return false;
  for (const auto& c : selected->Components()) {
    auto* handler = dynamic_cast<ISelectHandler*>(c.get());
    if (handler && c->isActiveAndEnabled() && handler->WantsTextInput()) return true;
  }
  return false;
}

void EventSystem::FeedText(std::string_view utf8) {
  if (utf8.empty()) return;
  Execute<ISelectHandler>(selected_.Get(), [utf8](ISelectHandler& h) { h.OnTextInput(utf8.data(), utf8.size()); });
}

void EventSystem::FeedKey(UiKey key) {
  // Execute ignores a null object, so keys and text are dropped when nothing is selected.
  Execute<ISelectHandler>(selected_.Get(), [key](ISelectHandler& h) { h.OnKey(key); });
}

}  // namespace engine
