// Draws a small canvas through the real GL path in an offscreen context and checks the picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMaterial.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"
#include "tests/engine/ui/OffscreenGl.h"
#include "tests/engine/render/GlTestSupport.h"

using namespace engine;


namespace {
// Half the 1080 by 1920 canvas, so the scale is 0.5. The sample points in both tests are worked
// out for this size and must be changed along with it.
constexpr int kWidth = 540, kHeight = 960;


struct Pixel {
  int r, g, b;
};

// `at` is the distance of the pivot from the anchor, in canvas units. Where the anchors lie apart,
// `size` is added to the span between them, so zero fills it.
RectTransform* Box(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                   Vector2 size, Vector2 at) {
  auto* o = GameObject::CreateWith<RectTransform>(name, parent);
  auto* r = static_cast<RectTransform*>(&o->transform());
  r->SetAnchors(anchorMin, anchorMax);
  r->SetPivot(pivot);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(at);
  return r;
}

// The pivot is the middle of the box, so `at` places its centre, while `align` places the text
// inside. The title's centre is 140 below the top edge and its box 200 high, which puts it between
// pixel rows 840 and 940.
Text* Label(Transform* parent, const char* name, const char* text, float size, TextAnchor align, Vector2 boxSize,
            Vector2 at, Vector2 anchor = {0.5f, 0.5f}) {
  RectTransform* r = Box(parent, name, anchor, anchor, {0.5f, 0.5f}, boxSize, at);
  Text* t = r->gameObject().AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = align;
  return t;
}

// Returns the image so that callers can go on to set a sprite or a material.
Image* Fill(RectTransform* r, Color c) {
  Image* i = r->gameObject().AddComponent<Image>();
  i->color = c;
  return i;
}

// Draws a disc around 31.5, the middle of the indices 0 to 63. Alpha is full up to radius 30, half
// in the next 1.5 to soften the edge, and zero beyond. The darker rim starts past radius 24.
std::shared_ptr<UiTexture> CoinTexture() {
  auto t = std::make_shared<UiTexture>(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float d = std::hypot(x - 31.5f, y - 31.5f);
      const uint8_t a = d < 30 ? 255 : (d < 31.5f ? 128 : 0);
      const bool rim = d > 24;
      t->SetPixel(x, y, 255, rim ? 170 : 210, rim ? 0 : 40, a);
    }
  }
  // Follows the last SetPixel, so the change it reports covers the whole picture.
  t->MarkChanged();
  return t;
}

// Bars from a value array, the way the overlay's graphs are drawn.
const char* kBarsShader = R"(
uniform float GraphValues[8];
uniform int GraphValues_Length;
uniform vec4 _GoodColor;
void main() {
  int i = int(vUV.x * float(GraphValues_Length));
  float h = GraphValues[clamp(i, 0, 7)];
  fragColor = vUV.y < h ? _GoodColor * vColor : vec4(0.0, 0.0, 0.0, 0.35);
}
)";
}  // namespace

TEST(Screenshot, SmallCanvasWithTextImagesSliderAndToggle) {
  // Declared first and therefore destroyed last: the UI and the runtime are torn down while the GL
  // context still exists.
  OffscreenGl gl(kWidth, kHeight, "ui");
  ASSERT_TRUE(gl.error.empty()) << "no offscreen GL context: " << gl.error;
  Runtime runtime;
  UiSystem ui(runtime);
  ui.EnableRendering();
  Canvas::SetScreenSize(kWidth, kHeight);

  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* root = &canvasObject->transform();
  // Created before its siblings, because later ones are drawn over it.
  Fill(Box(root, "background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), {0.08f, 0.12f, 0.2f, 1});
  Label(root, "title", "Tidebreak", 120, TextAnchor::UpperCenter, {1000, 200}, {0, -140}, {0.5f, 1});
  Label(root, "db", "-42 dB", 56, TextAnchor::UpperRight, {500, 100}, {-290, -260}, {1, 1})->color = {0.6f, 1, 0.6f, 1};
  Text* body = Label(root, "body", "Combo\nx7  and a line long enough to wrap inside its box", 64,
                     TextAnchor::MiddleLeft, {900, 300}, {0, 380});
  body->color = {1, 0.85f, 0.3f, 1};

  auto coin = CoinTexture();
  // The coins share one texture and differ in position and opacity: 1, 0.7 and 0.4.
  for (int i = 0; i < 3; ++i) {
    Image* c = Fill(Box(root, "coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {128, 128}, {-200.0f + 200 * i, 120}),
                    Color::White());
    c->sprite = coin;
    c->color.a = 1.0f - 0.3f * i;
  }

  RectTransform* bar = Box(root, "slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 60}, {0, -100});
  Fill(bar, {0.25f, 0.25f, 0.3f, 1});
  RectTransform* fill = Box(bar, "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(fill, {1, 0.5f, 0.1f, 1});
  // Anchored to the bar's left edge and stretched over its height plus 30, so it sticks out above
  // and below. The slider moves it along the bar.
  RectTransform* handle = Box(bar, "handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {40, 30}, {0, 0});
  Fill(handle, Color::White());
  auto* slider = bar->gameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  // Comes after both rectangles are assigned, so the value has something to place. 65 % of 400 px
  // is 260, which puts the end of the fill and the middle of the handle at x = 70 + 260 = 330.
  slider->SetValue(0.65f);

  RectTransform* box = Box(root, "toggle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {-355, -260});
  Fill(box, {0.9f, 0.9f, 0.9f, 1});
  Image* check =
      Fill(Box(box, "check", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60}, {0, 0}), {0.1f, 0.7f, 0.3f, 1});
  auto* toggle = box->gameObject().AddComponent<Toggle>();
  toggle->graphic = check;
  toggle->SetIsOn(true);
  Label(root, "vibration", "Vibration", 56, TextAnchor::MiddleLeft, {500, 90}, {-40, -260});

  RectTransform* fieldRect = Box(root, "field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 90}, {0, -420});
  Fill(fieldRect, Color::White());
  Text* fieldText =
      Label(&fieldRect->gameObject().transform(), "fieldText", "", 56, TextAnchor::MiddleLeft, {360, 90}, {0, 0});
  fieldText->color = Color::Black();
  auto* field = fieldRect->gameObject().AddComponent<InputField>();
  field->textComponent = fieldText;
  field->contentType = InputField::ContentType::DecimalNumber;
  // A steady caret keeps the picture the same from run to run.
  field->caretBlinkRate = 0;
  field->SetText("2.5");
  field->ActivateInputField();

  auto material = std::make_shared<UiMaterial>(kBarsShader);
  const std::vector<float> heights = {0.2f, 0.5f, 0.9f, 0.4f, 0.7f, 0.3f, 1.0f, 0.6f};
  material->SetFloatArray("GraphValues", heights);
  // The shader's array always has eight slots, so the number in use is passed separately and must
  // match `heights`.
  material->SetInt("GraphValues_Length", 8);
  material->SetColor("_GoodColor", {0.2f, 0.9f, 0.4f, 1});
  // Stands on the bottom edge with an offset of 80: in pixels it covers x 70 to 470 and y 40 to
  // 160, so each of the eight bars is 50 px wide.
  Image* graph = Fill(Box(root, "graph", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {800, 240}, {0, 80}), Color::White());
  graph->material = material;

  glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
  // Magenta appears nowhere on the canvas, so a spot the background failed to cover stands out.
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  runtime.Step(1.0f / 60);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_LE(ui.DrawCallsLastFrame(), 4) << "a canvas draws in a few calls";

  // Four bytes per pixel make rows of 2160 bytes, a multiple of GL's default pack alignment of 4,
  // so rows follow each other without padding.
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const std::string path = std::string(UI_SCREENSHOT_DIR) + "/ui_canvas.png";
  // GL returns the bottom row first and PNG starts at the top. Only the written file is flipped;
  // the array stays bottom up, which the lookups below rely on.
  stbi_flip_vertically_on_write(1);
  // Written before the colour checks, so a failed check still leaves a picture to look at.
  ASSERT_TRUE(stbi_write_png(path.c_str(), kWidth, kHeight, 4, pixels.data(), kWidth * 4));
  std::printf("screenshot: %s\n", path.c_str());

  // Pixels in window coordinates (origin lower left); canvas units are twice the pixels.
  auto at = [&](int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return Pixel{p[0], p[1], p[2]};
  };
  // Allows for rounding and small differences between drivers. The expected numbers are the
  // authored colours times 255, for example 0.12 * 255 = 30.6, so 31.
  auto near = [](Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) < 8 && std::abs(p.g - g) < 8 && std::abs(p.b - b) < 8;
  };
  EXPECT_TRUE(near(at(5, 5), 20, 31, 51)) << "background";
  // Slider: centre (270, 430), 400 px wide; 65 % filled from its left edge at x = 70.
  EXPECT_TRUE(near(at(100, 430), 255, 128, 26)) << "filled part";
  // Lies past the handle, which ends at x = 340, and before the bar's end at 470.
  EXPECT_TRUE(near(at(420, 430), 64, 64, 77)) << "empty part";
  EXPECT_TRUE(near(at(330, 438), 255, 255, 255)) << "handle at 65 %";
  // Toggle check mark (centre at 270 - 177, 480 - 130).
  EXPECT_TRUE(near(at(92, 350), 26, 179, 77)) << "check mark";
  // The title: some glyph pixels are near white, and the row is not all background.
  int bright = 0;
  // Asking for both red and blue above 220 rules out the dark background. The limit of 300 is
  // little more than 1 % of the 340 by 70 px searched, so the exact glyph shapes do not matter.
  for (int x = 100; x < 440; ++x) {
    for (int y = 860; y < 930; ++y) bright += at(x, y).r > 220 && at(x, y).b > 220;
  }
  EXPECT_GT(bright, 300) << "title text";
  // Graph bars: the third bar (0.9 high) is drawn; above the first bar (0.2 high) is dim.
  EXPECT_TRUE(near(at(70 + 125, 40 + 100), 51, 230, 102)) << "tall bar";
  // Both samples are 100 px up a graph 120 px high, at about 0.83: below the top of the 0.9 bar
  // and far above the 0.2 one. x = 95 is the middle of the first bar and 195 that of the third.
  EXPECT_FALSE(near(at(70 + 25, 40 + 100), 51, 230, 102)) << "above the short bar";
}

namespace {
// Six values packed into two vec4s, so the last vector is only half filled.
const char* kPackedBarsShader = R"(
uniform vec4 GraphValues[2];
uniform vec4 _GoodColor;
void main() {
  int i = clamp(int(vUV.x * 6.0), 0, 5);
  float h = GraphValues[i >> 2][i & 3];
  fragColor = vUV.y < h ? _GoodColor : vec4(0.0, 0.0, 0.0, 1.0);
}
)";
}  // namespace

// Gives two materials the same shader source but opposite values and colours, so uniforms that
// leak from one draw to the other change the picture.
TEST(Screenshot, PackedArraysReachEveryMaterialThatSharesASource) {
  OffscreenGl gl(kWidth, kHeight, "ui");
  ASSERT_TRUE(gl.error.empty()) << "no offscreen GL context: " << gl.error;
  Runtime runtime;
  UiSystem ui(runtime);
  ui.EnableRendering();
  Canvas::SetScreenSize(kWidth, kHeight);

  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* root = &canvasObject->transform();
  // Two graphs from the same source with different values: one program, each its own uniforms.
  // Bottom graph: 540 x 200 px from y = 0; top graph: from y = 400. Columns are 90 px wide.
  auto low = std::make_shared<UiMaterial>(kPackedBarsShader);
  // Six floats fill the first vec4 and half of the second. Value 5, for example, is read as
  // GraphValues[5 >> 2][5 & 3], which is GraphValues[1][1].
  low->SetFloatArray("GraphValues", std::vector<float>{0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f});
  low->SetColor("_GoodColor", {1, 0, 0, 1});
  auto high = std::make_shared<UiMaterial>(kPackedBarsShader);
  high->SetFloatArray("GraphValues", std::vector<float>{0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f});
  high->SetColor("_GoodColor", {0, 0, 1, 1});
  Fill(Box(root, "low", {0, 0}, {1, 0}, {0.5f, 0}, {0, 400}, {0, 0}), Color::White())->material = low;
  Fill(Box(root, "high", {0, 0}, {1, 0}, {0.5f, 0}, {0, 400}, {0, 800}), Color::White())->material = high;

  glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo);
  // No clear is needed before this: the shader writes an opaque colour in both branches, and just
  // pixels inside the graphs are read.
  runtime.Step(1.0f / 60);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  std::vector<uint8_t> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto at = [&](int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return Pixel{p[0], p[1], p[2]};
  };
  // Half-way up each graph: a tall column is coloured, a short one black.
  for (int column = 0; column < 6; ++column) {
    // The middle of a 90 px column. Rows 100 and 500 are the half-way heights of the graphs,
    // between the short 0.1 and the tall 0.9.
    const int x = 45 + 90 * column;
    // The bottom graph is tall in even columns and the top one in odd columns, so shared values
    // would fail in one of the two graphs.
    const bool lowTall = column % 2 == 0;
    EXPECT_EQ(at(x, 100).r > 200, lowTall) << "bottom graph, column " << column;
    EXPECT_EQ(at(x, 500).b > 200, !lowTall) << "top graph, column " << column;
  }
}
