#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// The primary pointer as the platform saw it this frame, in screen pixels with the origin at the
// lower left (y up, like the canvases).
struct PointerState {
  Vector2 position{0};
  bool down = false;  // went down this frame
  bool held = false;  // is down
  bool up = false;    // was released this frame
};

// One element under a screen point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int sortOrder = 0;
};

// Turns the pointer into interface events: down, up, click, begin drag (past a threshold), drag
// with its delta and end drag, sent to the topmost element under the pointer that takes hits (see
// EventInterfaces.h); keeps the selected object that typed text goes to. The input layer calls
// Feed once per frame; the events run at once, but for the release of a press made in the same
// frame, which comes with the next feed. The last one created is current.
class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Current();

  // How far (pixels) a press must travel before it becomes a drag.
  float dragThreshold = 10;

  void Feed(const PointerState& pointer);
  void FeedText(std::string_view utf8);
  void FeedKey(UiKey key);

  // Every element under the point that takes hits, topmost first, across all canvases.
  void RaycastAll(Vector2 point, std::vector<RaycastResult>& out);
  bool IsPointerOverUI();
  const PointerState& LastPointer() const { return last_; }

  // Whoever acted on the press in progress (a tap on the scene, say) takes it: its release clicks
  // nothing, so the interface under it does not act on it too.
  void ConsumePress() { eligibleForClick_ = false; }

  GameObject* Selected() const { return selected_.Get(); }
  // Whether the selected object takes typed text now (a focused text field).
  bool WantsTextInput() const;
  void SetSelected(GameObject* object);

 private:
  void Press();
  void Move();
  void Release();
  void RaycastNode(RectTransform& node, Vector2 point, bool allowed, bool clippedOut, int sortOrder,
                   std::vector<RaycastResult>& out);
  GameObject* Hovered(Vector2 point);

  EventSystem* previous_ = nullptr;
  PointerState last_;
  PointerEventData data_;
  Ref<GameObject> press_;
  Ref<GameObject> drag_;
  Ref<GameObject> selected_;
  Vector2 lastPosition_{0};
  bool pressed_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  bool releaseDeferred_ = false;
  Vector2 deferredReleaseAt_{0};
  std::vector<RaycastResult> hits_;
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
