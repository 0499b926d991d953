#include "UiFixture.h"

#include <algorithm>
#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"

using namespace engine;

namespace {
// Starts inverted, so the first vertex replaces all four limits. A batch without vertices leaves
// it that way, which is why callers check the quad count first.
struct Extent {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};
Extent Measure(const CanvasBatch& batch) {
  Extent e;
  for (const UiVertex& v : batch.Vertices()) {
    e.minX = std::min(e.minX, v.x);
    e.maxX = std::max(e.maxX, v.x);
    e.minY = std::min(e.minY, v.y);
    e.maxY = std::max(e.maxY, v.y);
  }
  return e;
}
}  // namespace

TEST_F(UiFixture, TheFontLoads) {
  ASSERT_TRUE(Font::Default().IsLoaded());
  // Advances that differ by letter show that real metrics were read, since a font that fails to
  // load reports 0.
  EXPECT_GT(Font::Default().Advance('W', 32), Font::Default().Advance('i', 32));
}

TEST_F(UiFixture, TextAlignmentPlacesTheGlyphsInTheRectangle) {
  struct Case {
    TextAnchor anchor;
    bool right, top, centre;
  };
  // The rectangle spans x 100 to 700 and y 100 to 400, so the expected edges are 700 on the right
  // and 400 at the top, with the centre at (400, 250).
  const Case cases[] = {{TextAnchor::UpperRight, true, true, false},
                        {TextAnchor::UpperLeft, false, true, false},
                        {TextAnchor::LowerLeft, false, false, false},
                        {TextAnchor::MiddleCenter, false, false, true}};
  for (const Case& c : cases) {
    CanvasBatch batch;
    GameObject* holder = GameObject::CreateWith<RectTransform>("t", root);
    auto* r = static_cast<RectTransform*>(&holder->transform());
    r->SetAnchors({0, 0}, {0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta({600, 300});
    r->SetAnchoredPosition({100, 100});
    Text* t = holder->AddComponent<Text>();
    t->fontSize = 40;
    t->alignment = c.anchor;
    t->SetText("-42 dB");
    t->Populate(batch, 1);
    // The five visible characters of "-42 dB" give five quads, as the space adds none.
    ASSERT_GT(batch.QuadCount(), 4u);
    const Extent e = Measure(batch);
    SCOPED_TRACE(static_cast<int>(c.anchor));
    if (c.right) {
      EXPECT_NEAR(e.maxX, 700, 6);
    } else if (!c.centre) {
      EXPECT_NEAR(e.minX, 100, 6);
    } else {
      EXPECT_NEAR((e.minX + e.maxX) / 2, 400, 6);
    }
    if (c.top) {
      // The top of the glyphs must lie between 385 and 400: inside the rectangle, with room for
      // the gap between the line's top and the tallest glyph.
      EXPECT_LT(e.maxY, 400);
      EXPECT_GT(e.maxY, 400 - 15);
    } else if (c.centre) {
      EXPECT_NEAR((e.minY + e.maxY) / 2, 250, 12);
    } else {
      EXPECT_LT(e.minY, 100 + 20);
      EXPECT_GE(e.minY, 100 - 1);
    }
    Destroy(holder);
  }
}

TEST_F(UiFixture, LineBreaksAndWrapping) {
  RectTransform* r = Box("combo", root, 0, 0, 400, 400);
  Text* t = Add<Text>(r);
  t->fontSize = 40;
  t->SetText("Combo\nx7");
  EXPECT_EQ(t->LineCount(), 2);
  t->SetText("one two three four five six seven eight nine ten");
  EXPECT_GT(t->LineCount(), 1);
  // Without wrapping the same words stay on one line, even though their preferred width exceeds
  // the 400-unit box.
  t->wrap = false;
  EXPECT_EQ(t->LineCount(), 1);
  EXPECT_GT(t->PreferredWidth(), 400);
  CanvasBatch batch;
  t->SetText("a b");
  t->Populate(batch, 1);
  EXPECT_EQ(batch.QuadCount(), 2u);  // spaces draw nothing
}

TEST_F(UiFixture, ACanvasDrawsInOneCallUntilASecondPictureComesIn) {
  auto spriteA = std::make_shared<UiTexture>(4, 4);
  auto spriteB = std::make_shared<UiTexture>(4, 4);
  // Each row yields two image quads and three letters, so 50 rows make 250 quads. Plain colour,
  // spriteA and text are interleaved on purpose: they still have to share one command.
  for (int i = 0; i < 50; ++i) {
    RectTransform* row = Box("row", root, 0, static_cast<float>(i) * 30, 300, 28);
    Add<Image>(row)->color = Color(0.2f, 0.3f, 0.4f, 1);
    RectTransform* icon = Box("icon", row, 0, 0, 28, 28);
    Add<Image>(icon)->sprite = spriteA;
    RectTransform* label = Box("label", row, 30, 0, 270, 28);
    Add<Text>(label)->SetText("Row");
  }
  ui.UpdateCanvases(true);
  ASSERT_EQ(ui.Batches().size(), 1u);
  EXPECT_EQ(ui.Batches()[0]->Commands().size(), 1u);
  EXPECT_EQ(ui.Batches()[0]->QuadCount(), 50u * (2 + 3));
  // Added last under the root, so it draws after the rows and its new picture costs exactly one
  // more command.
  Box("other", root, 500, 0, 10, 10)->gameObject().AddComponent<Image>()->sprite = spriteB;
  ui.UpdateCanvases(true);
  EXPECT_EQ(ui.Batches()[0]->Commands().size(), 2u);
}

TEST_F(UiFixture, CanvasGroupAlphaAndHiddenObjectsReachTheBatch) {
  RectTransform* panel = Box("panel", root, 0, 0, 200, 200);
  auto* group = Add<CanvasGroup>(panel);
  group->alpha = 0.5f;
  Image* image = Add<Image>(Box("img", panel, 0, 0, 100, 100));
  image->color = Color(1, 0, 0, 0.5f);
  ui.UpdateCanvases(true);
  ASSERT_EQ(ui.Batches()[0]->QuadCount(), 1u);
  const uint32_t packed = ui.Batches()[0]->Vertices()[0].color;
  EXPECT_EQ(packed & 0xFF, 255u);
  // Red sits in the lowest byte and alpha in the highest. Group and image alpha multiply: 0.5 *
  // 0.5 = 0.25, and 0.25 * 255 is about 64.
  EXPECT_NEAR(static_cast<int>(packed >> 24), 64, 1);
  panel->gameObject().SetActive(false);
  ui.UpdateCanvases(true);
  EXPECT_EQ(ui.Batches()[0]->QuadCount(), 0u);
}

TEST_F(UiFixture, AMissingFontDrawsNothingAndAFullAtlasStartsOver) {
  Font missing("/nonexistent/font.ttf");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_TRUE(missing.GetGlyph('A', 40).empty);
  EXPECT_FLOAT_EQ(missing.Advance('A', 40), 0);

  RectTransform* r = Box("label", root, 0, 0, 600, 200);
  Text* t = Add<Text>(r);
  t->fontSize = 40;
  t->SetText("Combo");
  CanvasBatch batch;
  t->Populate(batch, 1);
  Font& font = Font::Default();
  // Only growth from this reading is checked, so it doesn't matter how often the atlas started
  // over before.
  const uint64_t generation = font.AtlasGeneration();
  // Big glyphs at many sizes overflow the atlas, which then starts over.
  for (int size = 120; size < 256 && font.AtlasGeneration() == generation; ++size) {
    // The generation is tested between sizes only, so the rest of the alphabet still goes into the
    // new atlas after it starts over.
    for (uint32_t c = 'A'; c <= 'Z'; ++c) font.GetGlyph(c, size);
  }
  EXPECT_GT(font.AtlasGeneration(), generation);
  batch.Clear();
  t->Populate(batch, 1);  // laid out again against the new atlas
  ASSERT_EQ(batch.QuadCount(), 5u);
  for (const UiVertex& v : batch.Vertices()) {
    EXPECT_GE(v.u, 0);
    EXPECT_LE(v.u, 1);
  }
  // The first quad points at where 'C' lives in the new atlas.
  const Font::Glyph& c = font.GetGlyph('C', 40);
  // Texture coordinates kept from the first layout would point at whatever now occupies that
  // place, so they are compared with a fresh lookup.
  EXPECT_FLOAT_EQ(batch.Vertices()[0].u, c.u0);
  EXPECT_FLOAT_EQ(batch.Vertices()[0].v, c.v0);
}

TEST_F(UiFixture, ATextWhoseScaleIsTweenedReusesItsGlyphsAndHidesAtZero) {
  RectTransform* holder = Box("comboHolder", root, 100, 100, 400, 200);
  RectTransform* label = Rect("combo", holder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  Text* t = Add<Text>(label);
  t->fontSize = 48;
  t->SetText("Combo\nx7");
  CanvasBatch batch;
  t->Populate(batch, 1);
  const uint64_t atlas = Font::Default().AtlasVersion();
  // The scale is set on the parent and reaches the label through the hierarchy. At 48 units the
  // pulse asks for sizes from 48 to about 49, and the unchanged atlas version shows that this
  // small drift adds no glyphs.
  for (float s = 1.0f; s <= 1.02f; s += 0.004f) {  // a small combo pulse
    holder->SetLocalScale({s, s, 1});
    batch.Clear();
    t->Populate(batch, 1);
  }
  EXPECT_EQ(Font::Default().AtlasVersion(), atlas);
  holder->SetLocalScale({0, 0, 0});
  batch.Clear();
  t->Populate(batch, 1);
  EXPECT_EQ(batch.QuadCount(), 0u);
}

TEST_F(UiFixture, AnOutlineDrawsTheLettersInItsColourUnderThemPushedOutByItsWidth) {
  RectTransform* holder = Box("comboHolder", root, 100, 100, 400, 200);
  holder->SetLocalScale({2, 2, 1});  // the outline scales with the text, like its size
  RectTransform* label = Rect("combo", holder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  Text* t = Add<Text>(label);
  t->fontSize = 48;
  t->color = Color(1, 1, 0, 0.5f);
  t->SetText("x7");
  CanvasBatch plain;
  t->Populate(plain, 1);
  const size_t letters = plain.QuadCount();
  ASSERT_GT(letters, 0u);

  t->outlineWidth = 3;
  t->outlineColor = Color(0, 0, 1, 1);
  CanvasBatch outlined;
  t->Populate(outlined, 1);
  ASSERT_EQ(outlined.QuadCount(), 9 * letters) << "eight copies of the rim, then the letters";
  const auto& v = outlined.Vertices();
  // The rim copies come first so that the letters cover them. For the two letters of "x7" that is
  // 16 rim quads, so vertex 64 is the first one of the letters proper.
  const size_t rimVertices = 8 * letters * 4;
  EXPECT_EQ(v[0].color, CanvasBatch::PackColor(Color(0, 0, 1, 0.5f))) << "the rim fades with the text";
  EXPECT_EQ(v[rimVertices].color, CanvasBatch::PackColor(Color(1, 1, 0, 0.5f)));
  const Extent inner = Measure(plain), outer = Measure(outlined);
  EXPECT_NEAR(outer.maxX - inner.maxX, 6, 1.01f) << "3 units at a scale of 2";
  EXPECT_NEAR(inner.minX - outer.minX, 6, 1.01f);
  EXPECT_NEAR(outer.maxY - inner.maxY, 6, 1.01f);
  EXPECT_NEAR(inner.minY - outer.minY, 6, 1.01f);
}

// A sliced picture keeps its corners' size: a circle becomes a rounded rectangle, or a pill when
// the corners are as big as the rectangle allows.
TEST_F(UiFixture, ASlicedPictureKeepsItsCornersAndStretchesItsMiddle) {
  auto circle = std::make_shared<UiTexture>(8, 8);
  struct Case {
    float cornerSize;
    size_t quads;
    float corner;  // the corner actually drawn
  };
  for (Case c : {Case{30, 9, 30}, {80, 6, 50}}) {
    Image* image = Add<Image>(Box("panel", root, 100, 200, 300, 100));
    image->sprite = circle;
    image->cornerSize = c.cornerSize;
    ui.UpdateCanvases(true);
    const CanvasBatch& batch = *ui.Batches()[0];
    ASSERT_EQ(batch.QuadCount(), c.quads) << c.cornerSize;
    // The lower-left corner: the picture's lower-left quarter, corner units square.
    const UiVertex* first = &batch.Vertices()[0];
    EXPECT_FLOAT_EQ(first[0].x, 100);
    EXPECT_FLOAT_EQ(first[0].y, 200);
    EXPECT_FLOAT_EQ(first[2].x, 100 + c.corner);
    EXPECT_FLOAT_EQ(first[2].y, 200 + c.corner);
    EXPECT_FLOAT_EQ(first[2].u, 0.5f);
    EXPECT_FLOAT_EQ(first[2].v, 0.5f);
    // The upper-right corner ends where the rectangle does, at the picture's far corner.
    const UiVertex* last = &batch.Vertices()[4 * (c.quads - 1)];
    EXPECT_FLOAT_EQ(last[0].x, 400 - c.corner);
    EXPECT_FLOAT_EQ(last[2].x, 400);
    EXPECT_FLOAT_EQ(last[2].y, 300);
    EXPECT_FLOAT_EQ(last[0].u, 0.5f);
    EXPECT_FLOAT_EQ(last[2].u, 1);
    image->gameObject().SetActive(false);
  }
}
