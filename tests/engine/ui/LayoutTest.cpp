/*
 * Builds small trees of boxes under layout groups, runs a rebuild and checks the resulting sizes
 * and world corners against sums worked out by hand. Groups overwrite the sizes they control, so
 * the sizes given to Box count only on axes left uncontrolled. A rebuild has to follow each change
 * before geometry is read.
 */
#include "UiFixture.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST_F(UiFixture, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  RectTransform* panel = Box("panel", root, 100, 100, 500, 800);
  auto* group = Add<VerticalLayoutGroup>(panel);
  // The first two values are the horizontal padding, the last two the vertical.
  group->padding = {10, 10, 20, 20};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandHeight = false;
  RectTransform* a = Box("a", panel, 0, 0, 50, 100);
  RectTransform* b = Box("b", panel, 0, 0, 50, 60);
  RectTransform* hidden = Box("hidden", panel, 0, 0, 50, 60);
  RectTransform* c = Box("c", panel, 0, 0, 50, 100);
  // An inactive child takes neither room nor a gap: c starts at 775 - 60 - 5 = 710, directly below
  // b.
  hidden->gameObject().SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  Vector3 k[4];
  a->GetWorldCorners(k);
  ExpectPoint(k[1], 110, 880);  // upper-left: panel top 900 minus 20
  ExpectPoint(k[2], 590, 880);  // stretched to the inner width
  b->GetWorldCorners(k);
  ExpectPoint(k[1], 110, 775);  // 880 - 100 - 5
  EXPECT_FLOAT_EQ(b->GetSize().y, 60);
  c->GetWorldCorners(k);
  ExpectPoint(k[1], 110, 710);
  EXPECT_FLOAT_EQ(group->PreferredHeight(), 20 + 100 + 5 + 60 + 5 + 100 + 20);

  group->childAlignment = TextAnchor::LowerCenter;
  group->childControlWidth = false;
  // The first rebuild stretched c to 480, and the group no longer sets widths, so the width has to
  // be put back by hand.
  c->SetSizeDelta({100, 100});
  LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  c->GetWorldCorners(k);
  ExpectPoint(k[0], 100 + 250 - 50, 120);  // centred, resting on the bottom padding
}

TEST_F(UiFixture, HorizontalGroupSharesLeftoverRoomAndHonoursLayoutElements) {
  RectTransform* bar = Box("bar", root, 0, 0, 1000, 100);
  auto* group = Add<HorizontalLayoutGroup>(bar);
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->spacing = 10;
  RectTransform* a = Box("a", bar, 0, 0, 1, 1);
  RectTransform* b = Box("b", bar, 0, 0, 1, 1);
  // The boxes are 1 by 1 because the group replaces both sizes; the preferred widths come from
  // these elements.
  Add<LayoutElement>(a)->preferredWidth = 200;
  Add<LayoutElement>(b)->preferredWidth = 100;
  RectTransform* skip = Box("skip", bar, 0, 0, 30, 30);
  // Keeps its own 30 by 30 and adds no gap, so just one spacing of 10 is subtracted below.
  Add<LayoutElement>(skip)->ignoreLayout = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*bar);
  // 1000 - 10 spacing - 300 preferred = 690 leftover, shared evenly.
  EXPECT_FLOAT_EQ(a->GetSize().x, 200 + 345);
  EXPECT_FLOAT_EQ(b->GetSize().x, 100 + 345);
  EXPECT_FLOAT_EQ(a->GetSize().y, 100);
  Vector3 k[4];
  b->GetWorldCorners(k);
  // a ends at 545, plus the spacing of 10.
  ExpectPoint(k[0], 555, 0);
  EXPECT_EQ(skip->GetSize(), Vector2(30, 30));
  group->childForceExpandWidth = false;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*bar);
  EXPECT_FLOAT_EQ(a->GetSize().x, 200);
  // Too little room shrinks towards the minimum sizes.
  a->gameObject().GetComponent<LayoutElement>()->minWidth = 100;
  b->gameObject().GetComponent<LayoutElement>()->minWidth = 50;
  // Leaves 210 - 10 = 200 for the two, less than the 300 preferred but more than the 150 minimum,
  // so both shrink and together fill the room exactly.
  bar->SetSizeDelta({210, 100});
  LayoutRebuilder::ForceRebuildLayoutImmediate(*bar);
  EXPECT_NEAR(a->GetSize().x + b->GetSize().x, 200, 1e-3f);
  EXPECT_GE(a->GetSize().x, 100);
}

TEST_F(UiFixture, FitterGrowsAColumnWithWrappedText) {
  // The height of 10 is a placeholder that the fitter replaces; the width of 300 stays and decides
  // where the text wraps.
  RectTransform* column = Rect("column", root, {0, 1}, {0, 1}, {0, 1}, {300, 10});
  auto* group = Add<VerticalLayoutGroup>(column);
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandHeight = false;
  group->padding = {0, 0, 10, 10};
  auto* fitter = Add<ContentSizeFitter>(column);
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* line = Box("line", column, 0, 0, 10, 10);
  Text* text = Add<Text>(line);
  text->fontSize = 30;
  text->SetText("one");
  LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
  // Measured instead of written down, because the line height depends on the font. It serves as
  // the unit for the wrapped text below.
  const float oneLine = line->GetSize().y;
  EXPECT_GT(oneLine, 30);
  EXPECT_FLOAT_EQ(column->GetSize().y, oneLine + 20);
  text->SetText("a much longer text that cannot fit in three hundred units and wraps");
  // The wrapped height depends on the width, so the line's width must be settled before heights
  // are worked out.
  canvas->UpdateLayout();  // the canvas runs the same passes every frame
  EXPECT_GT(text->LineCount(), 1);
  EXPECT_NEAR(line->GetSize().y, oneLine * text->LineCount(), 1e-2f);
  EXPECT_NEAR(column->GetSize().y, line->GetSize().y + 20, 1e-2f);
}
