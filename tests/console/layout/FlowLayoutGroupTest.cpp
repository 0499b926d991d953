/*
 * Checks how a flow layout places children in rows or columns and what size it reports. The
 * fixture builds a block 500 wide with padding and spacing, adds children whose preferred size
 * comes from a LayoutElement, and rebuilds the layout at once so that positions can be read
 * without stepping frames.
 */
#include "UiFixture.h"

#include "console/layout/FlowLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {
class Flow : public UiFixture {
 protected:
  Flow() {
    block = Rect("block", root, {0, 1}, {0, 1}, {0, 1}, {500, 10});
    flow = Add<FlowLayoutGroup>(block);
    // Left 10, right 10, top 60, bottom 5, which leaves 480 of the 500 for children, from x 10 to
    // x 490.
    flow->padding = {10, 10, 60, 5};
    flow->SpacingX = 10;
    flow->SpacingY = 4;
  }
  RectTransform* Child(float w, float h) {
    RectTransform* r = Box("child", block, 0, 0, 1, 1);
    auto* e = Add<LayoutElement>(r);
    e->preferredWidth = w;
    e->preferredHeight = h;
    children.push_back(r);
    return r;
  }
  void Layout() { LayoutRebuilder::ForceRebuildLayoutImmediate(*block); }
  // Lower-left corner of a child relative to the block's upper-left corner (y down).
  Vector2 Place(const RectTransform* r) const {
    // World y grows upward, so the distance down from the block's top is taken between the two top
    // edges.
    const engine::Rect b = block->GetWorldBounds();
    const engine::Rect c = r->GetWorldBounds();
    return {c.min.x - b.min.x, b.Max().y - c.Max().y};
  }
  RectTransform* block = nullptr;
  FlowLayoutGroup* flow = nullptr;
  std::vector<RectTransform*> children;
};
}  // namespace

TEST_F(Flow, WrapsRowsAndReportsTheirHeightPlusPadding) {
  Child(200, 50);
  Child(200, 80);
  Child(200, 50);  // 10 + 200 + 10 + 200 + 10 + 200 > 490: starts the second row
  Child(900, 30);  // wider than the inner width: limited to it, alone on its row
  Layout();
  EXPECT_EQ(flow->LineCount(), 3);
  ExpectPoint(Vector3(Place(children[0]), 0), 10, 60);
  ExpectPoint(Vector3(Place(children[1]), 0), 220, 60);
  // A row is as high as its tallest child: the 80 of the second box puts the next row at 60 + 80 +
  // 4 = 144.
  ExpectPoint(Vector3(Place(children[2]), 0), 10, 60 + 80 + 4);
  ExpectPoint(Vector3(Place(children[3]), 0), 10, 60 + 80 + 4 + 50 + 4);
  EXPECT_FLOAT_EQ(children[3]->GetSize().x, 480);
  EXPECT_FLOAT_EQ(flow->PreferredHeight(), 60 + 80 + 4 + 50 + 4 + 30 + 5);
  // A fitter on the block makes it grow with its rows.
  Add<ContentSizeFitter>(block)->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Layout();
  EXPECT_FLOAT_EQ(block->GetSize().y, 233);
  // Hidden children take no room.
  children[1]->gameObject().SetActive(false);
  children[3]->gameObject().SetActive(false);
  // With two boxes hidden, 10 + 200 + 10 + 200 = 420 fits within 490, so the third box moves up to
  // the first row.
  Layout();
  EXPECT_EQ(flow->LineCount(), 1);
  ExpectPoint(Vector3(Place(children[2]), 0), 220, 60);
  EXPECT_FLOAT_EQ(block->GetSize().y, 60 + 50 + 5);
}

TEST_F(Flow, AlignsExpandsAndInvertsRows) {
  Child(100, 20);
  Child(100, 40);
  flow->childAlignment = TextAnchor::UpperRight;
  Layout();
  ExpectPoint(Vector3(Place(children[0]), 0), 490 - 210, 60);  // right-aligned, at the top of the row
  ExpectPoint(Vector3(Place(children[1]), 0), 490 - 100, 60);
  flow->childAlignment = TextAnchor::UpperLeft;
  // The free width goes between the boxes: 480 - 200 = 280, so the second starts at 10 + 100 + 280
  // = 390.
  flow->ExpandHorizontalSpacing = true;
  Layout();
  ExpectPoint(Vector3(Place(children[1]), 0), 490 - 100, 60);
  flow->ChildForceExpandWidth = true;
  flow->ChildForceExpandHeight = true;
  Layout();
  // Each box gets (480 - 10) / 2 = 235, and both take the 40 of the taller one.
  EXPECT_FLOAT_EQ(children[0]->GetSize().x, 235);
  EXPECT_FLOAT_EQ(children[0]->GetSize().y, 40);
  // Inverted order applies only with a bottom alignment for rows.
  flow->ChildForceExpandWidth = flow->ChildForceExpandHeight = flow->ExpandHorizontalSpacing = false;
  flow->invertOrder = true;
  Layout();
  EXPECT_LT(Place(children[0]).x, Place(children[1]).x);
  flow->childAlignment = TextAnchor::LowerLeft;
  Layout();
  EXPECT_GT(Place(children[0]).x, Place(children[1]).x);
}

TEST_F(Flow, VerticalStartAxisFillsColumns) {
  block->SetSizeDelta({500, 300});
  flow->startAxis = FlowLayoutGroup::Axis::Vertical;
  flow->padding = {10, 10, 10, 10};
  Child(50, 100);
  Child(80, 100);
  Child(50, 100);  // 100 + 4 + 100 + 4 + 100 > 280: a second column
  Layout();
  EXPECT_EQ(flow->LineCount(), 2);
  // SpacingY now separates the boxes in a column and SpacingX the columns. The first column is as
  // wide as its widest box, 80, so the second starts at 100.
  ExpectPoint(Vector3(Place(children[1]), 0), 10, 10 + 104);
  ExpectPoint(Vector3(Place(children[2]), 0), 10 + 80 + 10, 10);
  EXPECT_FLOAT_EQ(flow->PreferredWidth(), 10 + 80 + 10 + 50 + 10);
}
