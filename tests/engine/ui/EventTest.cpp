/*
 * Feeds presses, moves and releases to the event system and checks which object receives them, in
 * which order, and whether a click results. Buttons add their name to a click list, while
 * PointerRecorder notes raw pointer events, so a test can tell a click from a drag. The last tests
 * skip the gestures and query the hit test directly for the elements under a point. Most outcomes
 * rest on creation order, because later siblings lie on top.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Writes every pointer event it takes into a journal: "<object>.<event>".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  // Owned by the test and set right after the component is added; Note writes through it, so it
  // must be set before the first pointer event.
  std::vector<std::string>* journal = nullptr;
  // Gets one entry per drag event, so deltas[i] belongs to the i-th "drag" note.
  std::vector<Vector2> deltas;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData& d) override {
    Note("drag");
    deltas.push_back(d.delta);
  }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  bool WantsFrameHooks() const override { return false; }

 private:
  void Note(const char* what) { journal->push_back(gameObject().name + "." + what); }
};

class Events : public UiFixture {
 protected:
  // x and y give the lower-left corner inside the parent. The image is what touches hit; the
  // button on the same object then takes the event.
  Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    RectTransform* r = Box(name, parent, x, y, w, h);
    Add<Image>(r);
    Button* b = Add<Button>(r);
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  std::vector<std::string> clicks;
  std::vector<std::string> journal;
};
}  // namespace

TEST_F(Events, ClickNeedsPressAndReleaseOnTheSameButton) {
  MakeButton("play", root, 100, 100, 200, 100);
  MakeButton("quit", root, 100, 300, 200, 100);
  Tap({150, 150});
  EXPECT_EQ(clicks, std::vector<std::string>{"play"});
  // "play" covers y 100 to 200 and "quit" y 300 to 400, so this gesture starts on one and ends on
  // the other, and neither may click.
  Down({150, 150});
  Up({150, 350});  // released over the other button
  Down({10, 10});
  Up({150, 350});  // pressed on nothing
  EXPECT_EQ(clicks.size(), 1u);
  Tap({150, 350});
  EXPECT_EQ(clicks, (std::vector<std::string>{"play", "quit"}));
}

TEST_F(Events, TopmostElementTakesTheEventAndCoveringTextDoesNot) {
  MakeButton("back", root, 0, 0, 400, 400);
  MakeButton("front", root, 100, 100, 100, 100);
  RectTransform* label = Box("label", root, 0, 0, 400, 400);  // texts take no hits by default
  Add<Text>(label)->SetText("over everything");
  // (150, 150) lies in both buttons and goes to "front", the later sibling; (50, 50) lies in
  // "back" alone.
  Tap({150, 150});
  Tap({50, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));
  // An image over the button without a handler swallows the press: it does not fall through.
  RectTransform* cover = Box("cover", root, 0, 0, 400, 400);
  Add<Image>(cover);
  Tap({150, 150});
  EXPECT_EQ(clicks.size(), 2u);
  // The event walks up to the parent that takes it.
  Button* parentButton = MakeButton("row", root, 500, 0, 300, 100);
  RectTransform* icon = Box("icon", &parentButton->transform(), 10, 10, 50, 50);
  Add<Image>(icon);
  // The icon covers x 510 to 560 and y 10 to 60, so it is the element hit, but it has no handler
  // of its own.
  Tap({520, 20});
  EXPECT_EQ(clicks.back(), "row");
}

TEST_F(Events, CanvasGroupsLetTouchesThroughOrStopOperation) {
  MakeButton("under", root, 0, 0, 300, 300);
  RectTransform* panel = Box("panel", root, 0, 0, 300, 300);
  auto* group = Add<CanvasGroup>(panel);
  MakeButton("over", panel, 0, 0, 300, 300);
  // Switches off hits for everything below the panel, so the touch reaches the button behind it.
  group->blocksRaycasts = false;
  Tap({100, 100});
  EXPECT_EQ(clicks, std::vector<std::string>{"under"});
  group->blocksRaycasts = true;
  // Unlike blocksRaycasts, this leaves the hit in place: the touch stops at "over" and does not
  // reach "under" either.
  group->interactable = false;
  Tap({100, 100});  // "over" takes the touch but may not be operated
  EXPECT_EQ(clicks.size(), 1u);
  group->interactable = true;
  Tap({100, 100});
  EXPECT_EQ(clicks.back(), "over");
  // A button switched off by itself behaves the same.
  root->Find("panel")->Find("over")->gameObject().GetComponent<Button>()->interactable = false;
  Tap({100, 100});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Events, DragStartsPastTheThresholdAndCancelsTheClickBelow) {
  RectTransform* list = Box("list", root, 0, 0, 600, 600);
  Add<Image>(list);
  auto* recorder = Add<PointerRecorder>(list);
  recorder->journal = &journal;
  MakeButton("item", list, 100, 100, 200, 100);
  // The button inside the list takes the press, so the list gets no "down" and the journal stays
  // empty until a drag begins.
  Down({150, 150});
  Hold({155, 150});  // 5 px: not yet a drag
  EXPECT_TRUE(journal.empty());
  // 12 px from the press, past the threshold. Begin and the first drag come in the same step, and
  // the delta counts from the last position, 162 - 155 = 7, not from the press.
  Hold({162, 150});
  Hold({170, 154});
  Up({170, 154});
  EXPECT_EQ(journal, (std::vector<std::string>{"list.begin", "list.drag", "list.drag", "list.end"}));
  ASSERT_EQ(recorder->deltas.size(), 2u);
  EXPECT_EQ(recorder->deltas[0], Vector2(7, 0));
  EXPECT_EQ(recorder->deltas[1], Vector2(8, 4));
  EXPECT_TRUE(clicks.empty());  // the list took the gesture
  // Without moving past the threshold the button still clicks.
  Down({150, 150});
  // 8 px is still within the threshold, so the press remains a click.
  Hold({158, 150});
  Up({158, 150});
  EXPECT_EQ(clicks, std::vector<std::string>{"item"});
}

TEST_F(Events, DownUpAndDragOnOneObjectInOrder) {
  RectTransform* pad = Box("pad", root, 0, 0, 300, 300);
  Add<Image>(pad);
  Add<PointerRecorder>(pad)->journal = &journal;
  Down({100, 100});
  // Holding still produces no event; the 30 px move after it brings both begin and drag.
  Hold({100, 100});
  Hold({100, 130});
  Up({500, 900});  // released outside: up and end still reach it
  EXPECT_EQ(journal, (std::vector<std::string>{"pad.down", "pad.begin", "pad.drag", "pad.up", "pad.end"}));
}

TEST_F(Events, HitTestListsEveryElementUnderThePointAcrossCanvases) {
  RectTransform* panel = Box("LiveDebug", root, 0, 0, 500, 500);
  Add<Image>(panel);
  RectTransform* inner = Box("field", panel, 10, 10, 100, 100);
  Add<Image>(inner);
  // Has no parent, so this is a second root canvas, and its higher sort order puts its elements
  // first in the hit list.
  GameObject* overlayObject = GameObject::CreateWith<RectTransform>("Overlay");
  auto* overlay = overlayObject->AddComponent<Canvas>();
  overlay->sortOrder = 10;
  RectTransform* top = Box("graph", &overlayObject->transform(), 0, 0, 200, 200);
  Add<Image>(top);
  std::vector<RaycastResult> hits;
  ui.Events().RaycastAll({50, 50}, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name, "graph");
  EXPECT_EQ(hits[1].gameObject->name, "field");
  EXPECT_EQ(hits[2].gameObject->name, "LiveDebug");
  // The same vector is passed again: RaycastAll replaces the old contents instead of adding to
  // them.
  ui.Events().RaycastAll({300, 300}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject->name, "LiveDebug");
  // Hidden objects and disabled canvases take no hits.
  overlay->SetEnabled(false);
  panel->gameObject().SetActive(false);
  ui.Events().RaycastAll({50, 50}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST_F(Events, RotatedElementsAreHitInsideTheirTurnedRectangle) {
  // Centred on (540, 960). After the quarter turn the bar covers x 530 to 550 and y 760 to 1160,
  // so a point 150 above the centre hits. A point 150 to the right misses, though the unturned bar
  // would have covered it.
  RectTransform* bar = Rect("bar", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 20});
  Add<Image>(bar);
  bar->SetLocalEulerAngles({0, 0, 90});
  std::vector<RaycastResult> hits;
  ui.Events().RaycastAll({540, 960 + 150}, hits);
  EXPECT_EQ(hits.size(), 1u);
  ui.Events().RaycastAll({540 + 150, 960}, hits);
  EXPECT_TRUE(hits.empty());
}
