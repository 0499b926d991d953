#include "UiFixture.h"

#include "console/colorpicker/ColorPicker.h"
#include "console/colorpicker/ColorPickerCommit.h"
#include "console/colorpicker/SaturationValueBox.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"

using namespace engine;

namespace {
// A picker laid out by hand: the box at (0, 0) 200x200, the hue slider at y 300, the four channel
// sliders at y 400..700 (each 0..1 across x 0..400), the hex field at y 800 and four presets.
class Picker : public UiFixture {
 protected:
  Picker() {
    runtime.BeginBuild();  // the picker wakes up once its parts are in place
    RectTransform* rootRect = Box("picker", root, 0, 0, 1000, 1000);
    picker = Add<ColorPicker>(rootRect);
    RectTransform* boxRect = Box("box", rootRect, 0, 0, 200, 200);
    auto* boxImage = Add<Image>(boxRect);
    auto* box = Add<SaturationValueBox>(boxRect);
    box->image = boxImage;
    box->knob = Box("knob", boxRect, 0, 0, 10, 10);
    box->picker = picker;
    picker->box = box;
    picker->hueSlider = MakeSlider(rootRect, "hue", 300);
    for (int i = 0; i < 4; ++i) picker->channelSliders[i] = MakeSlider(rootRect, "channel", 400 + 100.0f * i);
    RectTransform* hexRect = Box("hex", rootRect, 0, 800, 300, 60);
    Add<Image>(hexRect);
    hex = Add<InputField>(hexRect);
    RectTransform* hexText = Box("text", hexRect, 0, 0, 300, 60);
    hex->textComponent = Add<Text>(hexText);
    picker->swatch = Add<Image>(Box("swatch", rootRect, 400, 800, 60, 60));
    for (int i = 0; i < 4; ++i) {
      RectTransform* b = Box("preset", rootRect, 500 + 70.0f * i, 800, 60, 60);
      auto* button = Add<Button>(b);
      button->targetGraphic = Add<Image>(b);
      picker->presetButtons.push_back(button);
    }
    picker->hexField = hex;
    picker->onValueChanged.AddListener([this](Color c) { changes.push_back(c); });
    runtime.EndBuild();
  }

  Slider* MakeSlider(RectTransform* parent, const char* name, float y) {
    RectTransform* r = Box(name, parent, 0, y, 400, 50);
    Add<Image>(r);
    auto* s = Add<Slider>(r);
    Add<ColorPickerCommit>(r)->picker = picker;
    return s;
  }

  // Types into the focused field, or pastes a whole text over what it holds.
  void Type(const std::string& text) {
    hex->ActivateInputField();
    hex->OnTextInput(text.data(), text.size());
  }
  void Paste(const std::string& text) {
    hex->ActivateInputField();
    hex->SetText(text);
  }

  ColorPicker* picker = nullptr;
  InputField* hex = nullptr;
  std::vector<Color> changes;
};

void ExpectNear(const Color& a, const Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}
}  // namespace

TEST_F(Picker, HueAndSaturationSurviveBlackAndGrey) {
  picker->SetColor({0, 1, 1, 1});  // cyan
  EXPECT_NEAR(picker->Hue(), 0.5f, 1e-6f);
  picker->SetColor(Color::Black());
  EXPECT_NEAR(picker->Hue(), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(picker->Saturation(), 1);
  EXPECT_FLOAT_EQ(picker->Value(), 0);
  picker->SetColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_NEAR(picker->Hue(), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(picker->Saturation(), 0);
  // Picking the box's top-right corner brings back the full colour of the kept hue.
  Tap({200, 200});
  ExpectNear(picker->GetColor(), {0, 1, 1, 1});
  // The box draws the kept hue: its top-right pixel is cyan, its bottom row black.
  const UiTexture* texture = picker->box->Texture();
  const int n = SaturationValueBox::kTextureSize;
  const uint8_t* topRight = &texture->Pixels()[static_cast<size_t>(((n - 1) * n + (n - 1)) * 4)];
  EXPECT_EQ(topRight[0], 0);
  EXPECT_EQ(topRight[1], 255);
  EXPECT_EQ(topRight[2], 255);
  EXPECT_EQ(texture->Pixels()[0] + texture->Pixels()[1] + texture->Pixels()[2], 0);
}

TEST_F(Picker, NotifiesUserAndCodeChangesOnlyWhenTheColourChanges) {
  picker->SetColor(Color::Red());
  picker->SetColor(Color::Red());
  picker->SetColorWithoutNotify(Color::Blue());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], Color::Red());
  EXPECT_FLOAT_EQ(picker->channelSliders[2]->GetValue(), 1);  // the controls show it anyway
  EXPECT_EQ(hex->GetText(), "0000FF");
  // The alpha slider at a quarter of its length: the colour keeps its RGB, alpha 0.25.
  Tap({100, 725});
  ASSERT_EQ(changes.size(), 2u);
  ExpectNear(changes[1], {0, 0, 1, 0.25f});
  EXPECT_EQ(hex->GetText(), "0000FF40");
  EXPECT_EQ(picker->swatch->color, picker->GetColor());
  // The hue slider at its middle turns blue into cyan and keeps the alpha.
  Tap({200, 325});
  ExpectNear(picker->GetColor(), {0, 1, 1, 0.25f});
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(Picker, HexFieldTakesValidTextOnlyAndEndsShowingTheColour) {
  picker->SetColor(Color::Red());
  changes.clear();
  Paste("");
  Type("00ff0");  // five digits: nothing yet
  EXPECT_EQ(picker->GetColor(), Color::Red());
  Type("0");
  ExpectNear(picker->GetColor(), Color::Green());
  Paste("#00FF0080");
  ExpectNear(picker->GetColor(), {0, 1, 0, 128 / 255.0f});
  Paste("zz");
  ExpectNear(picker->GetColor(), {0, 1, 0, 128 / 255.0f});
  EXPECT_EQ(changes.size(), 2u);
  hex->DeactivateInputField();  // editing ends: the text shows the colour in force again
  EXPECT_EQ(hex->GetText(), "00FF0080");
}

TEST_F(Picker, PresetsStartWithChromaGreenThenTheColoursUsedLast) {
  ASSERT_EQ(picker->Presets().size(), 1u);
  EXPECT_EQ(picker->Presets()[0], ColorPicker::kChromaGreen);
  EXPECT_TRUE(picker->presetButtons[0]->gameObject().activeSelf());
  EXPECT_FALSE(picker->presetButtons[1]->gameObject().activeSelf());
  picker->SetColor(Color::Red());
  Tap({200, 425});  // red channel to half, let go: used
  const Color halfRed = picker->GetColor();
  picker->SetColor(Color::Blue());
  picker->RememberCurrent();
  picker->SetColor(Color::White());
  picker->RememberCurrent();
  picker->SetColor(Color::Blue());
  picker->RememberCurrent();  // used again: moves to the front, no repeat
  ASSERT_EQ(picker->Presets().size(), 4u);
  EXPECT_EQ(picker->Presets()[1], Color::Blue());
  EXPECT_EQ(picker->Presets()[2], Color::White());
  EXPECT_EQ(picker->Presets()[3], halfRed);
  picker->SetColor(Color::Black());
  picker->RememberCurrent();  // four buttons: the oldest drops out
  EXPECT_EQ(picker->Presets().size(), 4u);
  EXPECT_EQ(picker->Presets()[3], Color::White());
  EXPECT_EQ(picker->presetButtons[1]->targetGraphic->color, Color::Black());
  Tap({530, 830});  // the chroma green button
  EXPECT_EQ(picker->GetColor(), ColorPicker::kChromaGreen);
  EXPECT_EQ(picker->Presets()[0], ColorPicker::kChromaGreen);
  EXPECT_EQ(picker->Presets()[1], Color::Black());
}
