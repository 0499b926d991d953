/*
 * Checks how anchors, pivot, size delta and anchored position combine into a rectangle, mostly by
 * comparing world corners with numbers worked out for a 1080 by 1920 canvas. Later tests change
 * one input, such as the window size, a parent's size, the parent itself or the sibling order, and
 * check what follows and what stays. GetWorldCorners fills its array from the lower left over
 * upper left and upper right to lower right, so index 0 and 2 are enough for an upright box.
 */
#include "UiFixture.h"

using namespace engine;

namespace {
// One row of the table: the inputs of a rectangle and the corners they must give. `what` names the
// object and labels a failure.
struct RectCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Vector2 lowerLeft, upperRight;  // expected world corners on the 1080x1920 canvas
};

// Size is the anchor span plus sizeDelta, and the pivot lands on its anchor point plus the offset.
// In the last row the anchors span 270 to 810, so the width is 540 and the centre 540 + 30 = 570,
// giving x 300 to 840; in y the centre is 960 - 100 = 860, with 20 to either side.
const RectCase kRects[] = {
    {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935}, {590, 985}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20}, {110, 70}},
    {"upper-right corner, inward offset", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}, {870, 1810}, {1070, 1910}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {1070, 1900}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}, {0, 1820}, {1080, 1920}},
    {"pivot off centre moves the box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {0, 0}, {540, 910}, {640, 960}},
    {"anchors at a third, offset",
     {0.25f, 0.5f},
     {0.75f, 0.5f},
     {0.5f, 0.5f},
     {0, 40},
     {30, -100},
     {300, 840},
     {840, 880}},
};
}  // namespace

TEST_F(UiFixture, RectanglesFromAnchorsPivotsAndOffsets) {
  for (const RectCase& c : kRects) {
    RectTransform* r = Rect(c.what, root, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
    Vector3 corners[4];
    r->GetWorldCorners(corners);
    SCOPED_TRACE(c.what);
    ExpectPoint(corners[0], c.lowerLeft.x, c.lowerLeft.y);
    ExpectPoint(corners[2], c.upperRight.x, c.upperRight.y);
    EXPECT_NEAR(r->GetSize().x, c.upperRight.x - c.lowerLeft.x, 1e-3f);
    EXPECT_NEAR(r->GetAnchoredPosition().x, c.anchored.x, 1e-3f);
    EXPECT_NEAR(r->GetAnchoredPosition().y, c.anchored.y, 1e-3f);
  }
}

TEST_F(UiFixture, OffsetsAreTheCornersDistancesFromTheirAnchors) {
  RectTransform* r = Rect("panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  // Each setter must leave the opposite corner alone. Together they give a size delta of -30 - 10
  // = -40 across and an upper-right corner at 1080 - 30 and 1920 - 40.
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  Vector3 c[4];
  r->GetWorldCorners(c);
  ExpectPoint(c[0], 10, 20);
  ExpectPoint(c[2], 1050, 1880);
  EXPECT_NEAR(r->GetSizeDelta().x, -40, 1e-3f);
  EXPECT_NEAR(r->GetOffsetMin().y, 20, 1e-3f);
  EXPECT_NEAR(r->GetOffsetMax().x, -30, 1e-3f);
  // Zero offsets fill the parent.
  r->SetOffsetMin({0, 0});
  r->SetOffsetMax({0, 0});
  EXPECT_EQ(r->GetRect().size, Vector2(1080, 1920));
}

TEST_F(UiFixture, CanvasScalesTheReferenceResolutionToTheWindow) {
  // Half the reference size in both directions. World corners are in window pixels, so the box at
  // (10, 20) appears at (5, 10).
  Canvas::SetScreenSize(540, 960);
  canvas->UpdateLayout();
  RectTransform* r = Box("b", root, 10, 20, 100, 50);
  Vector3 c[4];
  r->GetWorldCorners(c);
  ExpectPoint(c[0], 5, 10);
  ExpectPoint(c[2], 55, 35);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  // A taller window keeps the authored width: the canvas shows more height.
  Canvas::SetScreenSize(1080, 2400);
  canvas->UpdateLayout();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
  EXPECT_EQ(root->GetSize(), Vector2(1080, 2400));
  // Now the height decides: 2400 / 1920 = 1.25. There is no layout update in between, so
  // ScaleFactor has to answer from the current setting.
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.25f);
}

TEST_F(UiFixture, ChildrenFollowTheirParentsRectangle) {
  RectTransform* parent = Rect("parent", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
  RectTransform* corner = Rect("corner", parent, {1, 0}, {1, 0}, {1, 0}, {50, 50});
  RectTransform* fill = Rect("fill", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});
  Vector3 c[4];
  // Done after the children exist, so they must follow a later change. The fill becomes 580 by 280
  // around (540, 960).
  parent->SetSizeDelta({600, 300});
  corner->GetWorldCorners(c);
  ExpectPoint(c[3], 840, 810);  // lower-right of the parent (540 + 300, 960 - 150)
  fill->GetWorldCorners(c);
  ExpectPoint(c[0], 250, 820);
  ExpectPoint(c[2], 830, 1100);
  // The anchored position stays, so the parent's lower-left corner now sits on (540, 960) and its
  // right edge on 540 + 600.
  parent->SetPivot({0, 0});  // the parent moves; its children move with it
  corner->GetWorldCorners(c);
  ExpectPoint(c[3], 1140, 960);
  // A scaled parent scales its children.
  parent->SetLocalScale({0.5f, 0.5f, 1});
  corner->GetWorldCorners(c);
  ExpectPoint(c[3], 540 + 300, 960);
}

TEST_F(UiFixture, ReparentingKeepsTheWorldPlacementOrTheAnchoredValues) {
  RectTransform* a = Box("a", root, 100, 100, 300, 300);
  RectTransform* b = Rect("b", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-200, -400});
  // The new parent has another size and twice the scale, so the child's values must be
  // recalculated to keep its corners where they were.
  b->SetLocalScale({2, 2, 1});
  RectTransform* child = Rect("child", a, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {-10, 0}, {5, 7});
  Vector3 before[4], after[4];
  child->GetWorldCorners(before);
  child->SetParent(b);  // keeps the world placement
  child->GetWorldCorners(after);
  for (int i = 0; i < 4; ++i) ExpectPoint(after[i], before[i].x, before[i].y, 1e-2f);

  RectTransform* other = Rect("other", a, {0, 0}, {0, 0}, {0, 0}, {40, 30}, {12, 8});
  // With false the numbers stay and the place on screen may change, the opposite of the move
  // above.
  other->SetParent(b, false);  // keeps anchored position and size
  EXPECT_NEAR(other->GetAnchoredPosition().x, 12, 1e-3f);
  EXPECT_NEAR(other->GetAnchoredPosition().y, 8, 1e-3f);
  EXPECT_EQ(other->GetSizeDelta(), Vector2(40, 30));
}

TEST_F(UiFixture, CornerPlacementSetsAnchorsAndPivotTogether) {
  // A square button placed in a corner by putting anchors and pivot on that corner.
  RectTransform* r = Rect("activator", root, {0, 1}, {0, 1}, {0, 1}, {100, 100});
  // Between these two calls the pivot is still the upper-left corner, so the square hangs outside
  // the canvas, right of and below the corner. Only both together bring it back in.
  r->SetAnchors({1, 0}, {1, 0});
  r->SetPivot({1, 0});
  Vector3 c[4];
  r->GetWorldCorners(c);
  ExpectPoint(c[3], 1080, 0);
  ExpectPoint(c[1], 980, 100);
}

TEST_F(UiFixture, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
  RectTransform* r = Rect("coin", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {80, 80}, {0, -200});
  // Local positions count from the parent's pivot, here the canvas centre, and the top anchor lies
  // 960 above it. The coin starts at 760, moves to 685, and 685 - 960 = -275.
  Vector3 local = r->GetLocalPosition();
  r->SetLocalPosition(local + Vector3(0, -75, 0));  // what a local move tween does
  EXPECT_NEAR(r->GetAnchoredPosition().y, -275, 1e-3f);
  r->SetAnchoredPosition({0, -100});
  EXPECT_NEAR(r->GetLocalPosition().y, 960 - 100, 1e-3f);
}

TEST_F(UiFixture, SiblingOrderDecidesWhatIsOnTop) {
  RectTransform* under = Box("under", root, 0, 0, 200, 200);
  RectTransform* over = Box("over", root, 0, 0, 200, 200);
  Add<Image>(under);
  Add<Image>(over);
  std::vector<RaycastResult> hits;
  ui.Events().RaycastAll({50, 50}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name, "over");
  // The next hit test must see the new order at once, without a layout update. In DrawOrder the
  // topmost element comes last, while in the hit list it comes first.
  over->SetAsFirstSibling();
  ui.Events().RaycastAll({50, 50}, hits);
  EXPECT_EQ(hits[0].gameObject->name, "under");
  canvas->UpdateLayout();
  EXPECT_EQ(canvas->DrawOrder().back()->gameObject().name, "under");
}

TEST_F(UiFixture, CopiesOfATemplateFitTheirNewParent) {
  RectTransform* templates = Box("templates", root, 0, 0, 400, 200);
  RectTransform* row = Rect("row", templates, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});
  Add<Image>(row);
  RectTransform* badge = Rect("badge", row, {1, 1}, {1, 1}, {1, 1}, {30, 30});
  Add<Image>(badge);
  RectTransform* content = Box("content", root, 100, 500, 800, 400);
  // The copy takes over anchors and margins, not the finished size: 380 by 180 under the template
  // becomes 780 by 380 under the 800 by 400 content.
  GameObject* copy = Instantiate(row->gameObject(), content);
  auto* copied = static_cast<RectTransform*>(&copy->transform());
  EXPECT_EQ(copied->GetSize(), Vector2(780, 380));
  Vector3 c[4];
  // Looked up through the copy, so this checks the cloned badge and not the template's.
  copied->Find("badge")->gameObject().GetComponent<Image>()->rectTransform()->GetWorldCorners(c);
  ExpectPoint(c[2], 100 + 790, 500 + 390);  // the badge hangs in the copy's upper-right corner
  canvas->UpdateLayout();
  // The two images of the template and the two of its copy; the plain boxes draw nothing.
  EXPECT_EQ(canvas->DrawOrder().size(), 4u);
}
