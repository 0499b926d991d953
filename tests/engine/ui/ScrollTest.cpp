#include "UiFixture.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {
// A 300x300 masked viewport at (100, 100) over a column of ten 100-unit rows.
class Scrolling : public UiFixture {
 protected:
  Scrolling() {
    viewport = Box("viewport", root, 100, 100, 300, 300);
    Add<Image>(viewport);
    Add<RectMask2D>(viewport);
    scroll = Add<ScrollRect>(viewport);
    content = Rect("content", viewport, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    auto* column = Add<VerticalLayoutGroup>(content);
    column->childControlWidth = true;
    column->childForceExpandHeight = false;
    Add<ContentSizeFitter>(content)->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i) {
      RectTransform* row = Box("row" + std::to_string(i), content, 0, 0, 10, 100);
      Add<Image>(row);
      Add<Button>(row)->onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    scroll->content = content;
    canvas->UpdateLayout();
  }
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};
}  // namespace

TEST_F(Scrolling, DraggingMovesTheContentWithinItsEnds) {
  EXPECT_FLOAT_EQ(content->GetSize().y, 1000);
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition().y, 0);
  Down({200, 200});
  Hold({200, 215});  // past the threshold: the list takes the gesture
  Hold({200, 365});
  Up({200, 365});
  EXPECT_TRUE(clicked.empty());
  EXPECT_NEAR(scroll->GetNormalizedPosition().y, 165.0f / 700, 1e-4f);  // the content follows the finger all the way
  scroll->ScrollBy({0, 5000});
  EXPECT_FLOAT_EQ(scroll->GetNormalizedPosition().y, 1);
  Vector3 c[4];
  content->Find("row9")->gameObject().GetComponent<Image>()->rectTransform()->GetWorldCorners(c);
  ExpectPoint(c[0], 100, 100);  // the last row rests on the viewport's bottom
  scroll->SetNormalizedPosition({0, 0});
  content->GetWorldCorners(c);
  ExpectPoint(c[1], 100, 400);
  Tap({200, 350});
  EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(Scrolling, WhatIsScrolledOutNeitherDrawsNorTakesTouches) {
  scroll->ScrollBy({0, 50});  // row 0 is half out at the top, row 3 half in at the bottom
  ui.UpdateCanvases(true);
  const CanvasBatch& batch = *ui.Batches()[0];
  size_t visible = 0;
  for (size_t q = 0; q < batch.QuadCount(); ++q) {
    const UiVertex* v = &batch.Vertices()[q * 4];
    const float height = v[1].y - v[0].y;
    if (height <= 0) continue;
    ++visible;
    EXPECT_GE(v[0].y, 100);
    EXPECT_LE(v[1].y, 400);
  }
  EXPECT_EQ(visible, 1u + 4u);  // the viewport and rows 0-3, the outer two cut
  // Row 4 lies below the viewport at y = 50: a tap there reaches nothing.
  Tap({200, 60});
  Tap({200, 380});
  EXPECT_EQ(clicked, std::vector<int>{0});
}
