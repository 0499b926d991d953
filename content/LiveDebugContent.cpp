#include "content/LiveDebugContent.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "console/colorpicker/ColorPicker.h"
#include "console/colorpicker/ColorPickerCommit.h"
#include "console/colorpicker/SaturationValueBox.h"
#include "console/core/LiveDebugModule.h"
#include "console/layout/ButtonLongPress.h"
#include "console/layout/DebugPanelWindow.h"
#include "console/layout/DebuggableActionGUI.h"
#include "console/layout/DebuggableBoolGUI.h"
#include "console/layout/DebuggableColorGUI.h"
#include "console/layout/DebuggableFloatGUI.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "console/layout/DebuggableIntGUI.h"
#include "console/layout/DebuggableJoystickGUI.h"
#include "console/layout/DebuggableStringGUI.h"
#include "console/layout/DebuggableVector2GUI.h"
#include "console/layout/DebuggableVector3GUI.h"
#include "console/layout/DebuggableZoomSliderGUI.h"
#include "console/layout/FlowLayoutGroup.h"
#include "console/layout/Foldout.h"
#include "console/layout/PointerRelease.h"
#include "console/layout/ShrinkToFit.h"
#include "console/layout/ValueSlider.h"
#include "console/layout/WheelScroll.h"
#include "content/ConsoleContent.h"
#include "content/ConsolePalette.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTexture.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace content {
namespace {

// Sizes in canvas units (1080 across; a 540-pixel window shows them at half size). Rows and
// buttons are at least 96 units tall, so every control is a thumb-sized target on a phone, and
// texts are at least 34 units, readable at 540x960.
constexpr float kRowHeight = 110;
// Centred in a 110-unit row, this leaves 7 units free above and below a control.
constexpr float kControlHeight = 96;
constexpr float kStepWidth = 104;
constexpr float kLabelShare = 0.36f;  // of a widget's width, left of its controls
constexpr float kFullWidth = 4000;    // asks for the whole row (the flow layout limits it)
// Two halves and the flow layout's 16-unit spacing fill a row exactly: 488 + 16 + 488 = 992.
// Widening this, the spacing or the block's padding alone means two widgets no longer fit side by
// side.
constexpr float kHalfWidth = 488;     // two to a row
constexpr float kLabelSize = 36;
constexpr float kValueSize = 38;

// A filled disc, for the joystick pad and its knob.
std::shared_ptr<engine::UiTexture> DiscTexture() {
  constexpr int kSize = 64;
  auto texture = std::make_shared<engine::UiTexture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Distance from the centre of the 64-pixel square, which lies between pixels 31 and 32 on
      // both axes.
      const float d = std::hypot(x - 31.5f, y - 31.5f);
      // Opacity falls from 1 to 0 over the last pixel of the radius, which gives a soft edge. At
      // (31, 31) the distance is about 0.7, so alpha is 255; a distance of 31 gives 0.5 and alpha
      // 127; a corner at about 44.5 clamps to 0.
      const float a = std::clamp(31.5f - d, 0.0f, 1.0f);
      texture->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(a * 255));
    }
  }
  texture->MarkChanged();
  return texture;
}

// Square checks along a long, low strip (the alpha slider), about as tall as two checks.
std::shared_ptr<engine::UiTexture> StripCheckerTexture() {
  // Gives 20 by 2 checks. The 10:1 shape is close to that of the alpha strip, about 570 by 56
  // units, so stretching the texture over it keeps the checks nearly square. Change the strip's
  // size and these figures should follow.
  constexpr int kWide = 80, kHigh = 8, kCheck = 4;
  auto texture = std::make_shared<engine::UiTexture>(kWide, kHigh);
  for (int y = 0; y < kHigh; ++y) {
    for (int x = 0; x < kWide; ++x) {
      // The parity of the column plus row index picks the shade: (0, 0) gives 0 and the darker
      // 190, (4, 0) gives 1 and 255, (4, 4) gives 2 and 190 again.
      const uint8_t shade = ((x / kCheck + y / kCheck) % 2) ? 255 : 190;
      texture->SetPixel(x, y, shade, shade, shade);
    }
  }
  // Without smoothing the few texels stay hard-edged squares when stretched.
  texture->smooth = false;
  texture->MarkChanged();
  return texture;
}

// The root of a widget template: its size wish for the group's flow layout, the input-blocking
// group, and the label on the left part.
RectTransform* WidgetRoot(const char* name, engine::Transform* templates, Vector2 preferred) {
  RectTransform* r = ui::Box(templates, name, {0, 1}, {0, 1}, {0, 1}, {992, preferred.y}, {0, 0});
  auto* element = r->gameObject().AddComponent<engine::LayoutElement>();
  element->preferredWidth = preferred.x;
  element->preferredHeight = preferred.y;
  r->gameObject().AddComponent<engine::CanvasGroup>();
  return r;
}

engine::Text* WidgetLabel(RectTransform* root, float share = kLabelShare, float topRowHeight = 0) {
  RectTransform* r = topRowHeight > 0 ? ui::Span(root, "Label", {0, 1}, {1, 1}, {12, -topRowHeight}, {-12, 0})
                                      : ui::Span(root, "Label", {0, 0}, {share, 1}, {12, 0}, {-8, 0});
  engine::Text* t = ui::Label(r, "", kLabelSize, TextAnchor::MiddleLeft, palette::kDim, ui::Wrap::AtSpaces);
  return t;
}

// A field whose text keeps `leftInset` units free on its left (for an axis letter) and shrinks to
// stay inside the field when the value is long.
engine::InputField* NumberField(RectTransform* r, engine::InputField::ContentType type, float leftInset = 14) {
  ui::Fill(r, palette::kField, nullptr, true);
  auto* field = r->gameObject().AddComponent<engine::InputField>();
  field->contentType = type;
  field->caretColor = palette::kAccent;
  RectTransform* textRect = ui::Span(r, "Text", {0, 0}, {1, 1}, {leftInset, 0}, {-14, 0});
  engine::Text* text =
      ui::Label(textRect, "", kValueSize, TextAnchor::MiddleCenter, palette::kText, ui::Wrap::AtSpaces);
  text->wrap = false;
  field->textComponent = text;
  auto* fit = textRect->gameObject().AddComponent<ShrinkToFit>();
  fit->text = text;
  fit->fontSize = kValueSize;
  return field;
}

engine::Button* PlainButton(RectTransform* r, const std::string& caption, Color color = palette::kButton) {
  engine::Image* image = ui::Fill(r, color, nullptr, true);
  auto* button = r->gameObject().AddComponent<engine::Button>();
  button->targetGraphic = image;
  button->normalColor = color;
  if (!caption.empty())
    ui::Label(ui::Span(r, "Caption", {0, 0}, {1, 1}), caption, 48, TextAnchor::MiddleCenter, palette::kText,
              ui::Wrap::AtSpaces);
  return button;
}

engine::Slider* MakeSlider(RectTransform* r, Color trackColor, engine::Image** track) {
  engine::Image* image = ui::Fill(r, trackColor, nullptr, true);
  if (track) *track = image;
  RectTransform* handle = ui::Box(r, "Handle", {0, 0}, {0, 0}, {0.5f, 0.5f}, {22, 14}, {0, 0});
  handle->SetAnchors({0, 0}, {0, 1});
  ui::Fill(handle, Color::White(), nullptr, false);
  auto* slider = r->gameObject().AddComponent<engine::Slider>();
  slider->handleRect = handle;
  return slider;
}

// A "-" or "+" button that steps its widget once per tap and keeps stepping, faster and faster,
// while held.
template <class W>
void StepButton(RectTransform* r, W* widget, int direction, float sensitivity) {
  engine::Button* button = PlainButton(r, direction < 0 ? "-" : "+");
  // W must offer Step(int) and Increment(float). The lambda captures only the direction and
  // receives its widget as an argument, so nothing in it points at the template's own widget.
  button->onClick.AddListener(widget, std::function<void(W&)>([direction](W& w) { w.Step(direction); }));
  auto* repeat = r->gameObject().AddComponent<ButtonLongPress>();
  repeat->sensitivity = sensitivity;
  const float sign = static_cast<float>(direction);
  // The held button delivers an amount that is signed here: 0.5 on the minus button reaches
  // Increment as -0.5.
  repeat->onLongPress.AddListener(
      widget, std::function<void(W&, float)>([sign](W& w, float amount) { w.Increment(sign * amount); }));
}

// The float and int widgets: label, "-", field with drag strip, "+" on the top row; for an item
// with a range, a slider on a second row under the controls.
template <class W>
W* NumberWidget(const char* name, engine::Transform* templates, float step, float repeatSensitivity,
                float dragSensibility) {
  constexpr float kRangeRow = 84;
  RectTransform* root = WidgetRoot(name, templates, {kFullWidth, kRowHeight});
  auto* widget = root->gameObject().AddComponent<W>();
  widget->clickStep = step;
  widget->rangeRowHeight = kRangeRow;
  RectTransform* top = ui::Span(root, "Row", {0, 1}, {1, 1}, {0, -kRowHeight}, {0, 0});
  widget->label = WidgetLabel(top);
  StepButton(
      ui::Box(top, "Minus", {kLabelShare, 0.5f}, {kLabelShare, 0.5f}, {0, 0.5f}, {kStepWidth, kControlHeight}, {0, 0}),
      widget, -1, repeatSensitivity);
  RectTransform* fieldRect = ui::Span(top, "Field", {kLabelShare, 0.5f}, {1, 0.5f},
                                      {kStepWidth + 10, -kControlHeight / 2}, {-kStepWidth - 10, kControlHeight / 2});
  widget->inputField =
      NumberField(fieldRect, std::is_same_v<W, DebuggableIntGUI> ? engine::InputField::ContentType::IntegerNumber
                                                                 : engine::InputField::ContentType::DecimalNumber);
  auto* strip = fieldRect->gameObject().AddComponent<ValueSlider>();
  strip->sensibility = dragSensibility;
  strip->onDragged.AddListener(widget, std::function<void(W&, float)>([](W& w, float d) { w.OnDragged(d); }));
  StepButton(ui::Box(top, "Plus", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {kStepWidth, kControlHeight}, {0, 0}), widget, 1,
             repeatSensitivity);

  RectTransform* sliderRect = ui::Span(root, "Range", {kLabelShare, 0}, {1, 0}, {0, 10}, {0, kRangeRow - 10});
  engine::Slider* slider = MakeSlider(sliderRect, palette::kField, nullptr);
  slider->handleRect->SetSizeDelta({40, -8});
  widget->rangeSlider = slider;
  sliderRect->gameObject().SetActive(false);
  return widget;
}

// Label on the left, one field per component with its drag strip and a small axis letter, which
// the number keeps clear of.
constexpr float kAxisRoom = 42;
// Label on the left, one field per component with its drag strip and a small axis letter.
template <class W, int N>
W* VectorWidget(const char* name, engine::Transform* templates, engine::Ref<engine::InputField> W::*const fields[N],
                void (W::*const drags[N])(float)) {
  RectTransform* root = WidgetRoot(name, templates, {kFullWidth, kRowHeight});
  auto* widget = root->gameObject().AddComponent<W>();
  widget->label = WidgetLabel(root);
  static const char* const kAxes[] = {"x", "y", "z"};
  for (int i = 0; i < N; ++i) {
    const float from = kLabelShare + (1 - kLabelShare) * static_cast<float>(i) / N;
    const float to = kLabelShare + (1 - kLabelShare) * static_cast<float>(i + 1) / N;
    RectTransform* fieldRect =
        ui::Span(root, "Field", {from, 0.5f}, {to, 0.5f}, {i == 0 ? 0.0f : 6.0f, -kControlHeight / 2},
                 {i == N - 1 ? 0.0f : -6.0f, kControlHeight / 2});
    engine::InputField* field = NumberField(fieldRect, engine::InputField::ContentType::DecimalNumber, kAxisRoom);
    ui::Label(ui::Box(fieldRect, "Axis", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 60}, {8, 0}), kAxes[i], 30,
              TextAnchor::MiddleLeft, palette::kAccent, ui::Wrap::AtSpaces);
    widget->*fields[i] = field;
    auto* strip = fieldRect->gameObject().AddComponent<ValueSlider>();
    strip->sensibility = 0.05f;
    strip->onDragged.AddListener(widget, drags[i]);
  }
  return widget;
}

DebuggableColorGUI* ColorWidget(engine::Transform* templates) {
  constexpr float kHeight = 560;
  RectTransform* root = WidgetRoot("Color", templates, {kFullWidth, kHeight});
  auto* widget = root->gameObject().AddComponent<DebuggableColorGUI>();
  widget->label = WidgetLabel(root, 1, 70);
  RectTransform* pickerRect = ui::Span(root, "Picker", {0, 0}, {1, 1}, {0, 0}, {0, -76});
  auto* picker = pickerRect->gameObject().AddComponent<ColorPicker>();
  widget->colorPicker = picker;

  // The saturation/value box on the left.
  RectTransform* boxRect = ui::Box(pickerRect, "SaturationValue", {0, 1}, {0, 1}, {0, 1}, {330, 330}, {12, 0});
  auto* box = boxRect->gameObject().AddComponent<SaturationValueBox>();
  box->image = ui::Fill(boxRect, Color::White(), nullptr, true);
  RectTransform* knob = ui::Box(boxRect, "Knob", {0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 40}, {0, 0});
  ui::Fill(knob, {0.05f, 0.05f, 0.05f, 1}, nullptr, false);
  ui::Fill(ui::Span(knob, "Dot", {0, 0}, {1, 1}, {8, 8}, {-8, -8}), Color::White(), nullptr, false);
  box->knob = knob;
  box->picker = picker;
  picker->box = box;

  // Hue, then red, green, blue and alpha, beside the box.
  static const char* const kNames[] = {"H", "R", "G", "B", "A"};
  for (int i = 0; i < 5; ++i) {
    const float top = -static_cast<float>(i) * 68;
    ui::Label(ui::Box(pickerRect, "Channel", {0, 1}, {0, 1}, {0, 1}, {40, 56}, {362, top}), kNames[i], 32,
              TextAnchor::MiddleCenter, palette::kDim, ui::Wrap::AtSpaces);
    if (i == 4) {
      // Alpha runs over a checkerboard drawn before it, so its transparent end looks transparent.
      ui::Fill(ui::Span(pickerRect, "Checker", {0, 1}, {1, 1}, {410, top - 56}, {-12, top}), Color::White(), nullptr,
               false)
          ->sprite = StripCheckerTexture();
    }
    RectTransform* r = ui::Span(pickerRect, "Slider", {0, 1}, {1, 1}, {410, top - 56}, {-12, top});
    engine::Image* track = nullptr;
    engine::Slider* slider = MakeSlider(r, Color::White(), &track);
    r->gameObject().AddComponent<ColorPickerCommit>()->picker = picker;
    if (i == 0) {
      picker->hueSlider = slider;
      picker->hueTrack = track;
    } else {
      picker->channelSliders[i - 1] = slider;
      picker->channelTracks[i - 1] = track;
    }
  }

  // Hex field, swatch over a checkerboard, presets.
  constexpr float kRowTop = -350;
  RectTransform* hexRect = ui::Box(pickerRect, "Hex", {0, 1}, {0, 1}, {0, 1}, {280, kControlHeight}, {12, kRowTop});
  engine::InputField* hex = NumberField(hexRect, engine::InputField::ContentType::Standard);
  hex->characterLimit = 9;
  picker->hexField = hex;
  RectTransform* swatchRect =
      ui::Box(pickerRect, "Swatch", {0, 1}, {0, 1}, {0, 1}, {kControlHeight, kControlHeight}, {306, kRowTop});
  picker->checkerboard = ui::Fill(swatchRect, Color::White(), nullptr, false);
  picker->swatch = ui::Fill(ui::Span(swatchRect, "Colour", {0, 0}, {1, 1}), Color::White(), nullptr, false);
  for (int i = 0; i < 5; ++i) {
    RectTransform* r = ui::Box(pickerRect, "Preset", {0, 1}, {0, 1}, {0, 1}, {kControlHeight, kControlHeight},
                               {426 + 110.0f * i, kRowTop});
    picker->presetButtons.push_back(PlainButton(r, ""));
  }
  return widget;
}

DebuggableJoystickGUI* JoystickWidget(engine::Transform* templates) {
  constexpr float kPad = 300, kKnob = 112;
  RectTransform* root = WidgetRoot("Joystick", templates, {kFullWidth, kPad + 20});
  auto* widget = root->gameObject().AddComponent<DebuggableJoystickGUI>();
  widget->label = WidgetLabel(root);
  const auto disc = DiscTexture();
  RectTransform* pad = ui::Box(root, "Pad", {(1 + kLabelShare) / 2, 0.5f}, {(1 + kLabelShare) / 2, 0.5f}, {0.5f, 0.5f},
                               {kPad, kPad}, {0, 0});
  engine::Image* padImage = ui::Fill(pad, palette::kButton, nullptr, true);
  padImage->sprite = disc;
  RectTransform* knob = ui::Box(pad, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kKnob, kKnob}, {0, 0});
  engine::Image* knobImage = ui::Fill(knob, palette::kAccent, nullptr, false);
  knobImage->sprite = disc;
  widget->Background = pad;
  widget->Knob = knob;
  return widget;
}

DebuggableZoomSliderGUI* ZoomWidget(engine::Transform* templates) {
  RectTransform* root = WidgetRoot("ZoomSlider", templates, {kFullWidth, kRowHeight});
  auto* widget = root->gameObject().AddComponent<DebuggableZoomSliderGUI>();
  widget->label = WidgetLabel(root);
  RectTransform* r =
      ui::Span(root, "Slider", {kLabelShare, 0.5f}, {1, 0.5f}, {0, -kControlHeight / 2}, {-12, kControlHeight / 2});
  ui::Fill(ui::Span(r, "Centre", {0.5f, 0}, {0.5f, 1}, {-2, 0}, {2, 0}), palette::kDim, nullptr, false);
  engine::Slider* slider = MakeSlider(r, palette::kField, nullptr);
  slider->handleRect->SetSizeDelta({44, -12});
  slider->SetMinValue(-1);
  slider->SetMaxValue(1);
  slider->SetValueWithoutNotify(0);
  widget->slider = slider;
  r->gameObject().AddComponent<PointerRelease>()->onReleased.AddListener(widget, &DebuggableZoomSliderGUI::Reset);
  return widget;
}

DebuggableBoolGUI* BoolWidget(engine::Transform* templates) {
  RectTransform* root = WidgetRoot("Bool", templates, {kHalfWidth, kRowHeight});
  auto* widget = root->gameObject().AddComponent<DebuggableBoolGUI>();
  // The whole row is the toggle: a thumb anywhere on it flips the value.
  RectTransform* area = ui::Span(root, "Toggle", {0, 0}, {1, 1});
  engine::Image* back = ui::Fill(area, palette::kBlock, nullptr, true);
  auto* toggle = area->gameObject().AddComponent<engine::Toggle>();
  toggle->targetGraphic = back;
  toggle->normalColor = palette::kBlock;
  RectTransform* box = ui::Box(area, "Box", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {72, 72}, {-14, 0});
  ui::Fill(box, palette::kField, nullptr, false);
  toggle->graphic =
      ui::Fill(ui::Span(box, "Check", {0, 0}, {1, 1}, {12, 12}, {-12, -12}), palette::kAccent, nullptr, false);
  widget->toggle = toggle;
  widget->label = WidgetLabel(root, 1);
  widget->label->rectTransform()->SetOffsetMax({-100, 0});
  widget->label->color = palette::kText;
  return widget;
}

DebuggableStringGUI* StringWidget(engine::Transform* templates) {
  RectTransform* root = WidgetRoot("String", templates, {kFullWidth, kRowHeight});
  auto* widget = root->gameObject().AddComponent<DebuggableStringGUI>();
  widget->label = WidgetLabel(root);
  RectTransform* r =
      ui::Span(root, "Field", {kLabelShare, 0.5f}, {1, 0.5f}, {0, -kControlHeight / 2}, {0, kControlHeight / 2});
  engine::InputField* field = NumberField(r, engine::InputField::ContentType::Standard);
  field->textComponent->alignment = TextAnchor::MiddleLeft;
  widget->text = field;
  return widget;
}

DebuggableActionGUI* ActionWidget(engine::Transform* templates) {
  RectTransform* root = WidgetRoot("Action", templates, {kHalfWidth, kRowHeight});
  auto* widget = root->gameObject().AddComponent<DebuggableActionGUI>();
  RectTransform* r = ui::Span(root, "Button", {0, 0}, {1, 1});
  widget->button = PlainButton(r, "", palette::kButton);
  widget->label = ui::Label(ui::Span(r, "Label", {0, 0}, {1, 1}, {12, 0}, {-12, 0}), "", kLabelSize,
                            TextAnchor::MiddleCenter, palette::kText, ui::Wrap::AtSpaces);
  return widget;
}

DebuggableGroupGUI* GroupTemplate(engine::Transform* templates) {
  RectTransform* root = ui::Box(templates, "Group", {0, 1}, {0, 1}, {0.5f, 1}, {1032, 200}, {0, 0});
  ui::Fill(root, palette::kBlock, nullptr, false);
  auto* flow = root->gameObject().AddComponent<FlowLayoutGroup>();
  flow->padding = {20, 20, DebuggableGroupGUI::kHeaderPadding, 20};
  flow->SpacingX = 16;
  flow->SpacingY = 14;
  flow->childAlignment = TextAnchor::UpperLeft;
  // The block is as wide as the list; its rows, not its widest child, decide only its height.
  auto* width = root->gameObject().AddComponent<engine::LayoutElement>();
  width->minWidth = 0;
  width->preferredWidth = 0;
  auto* group = root->gameObject().AddComponent<DebuggableGroupGUI>();

  // The header: 60 units inside the block's top padding and 36 more above it, so the whole
  // header strip is a thumb-sized target.
  RectTransform* header =
      ui::Box(root, "Header", {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 96}, {0, -DebuggableGroupGUI::kHeaderPadding});
  header->SetAnchors({0, 1}, {1, 1});
  header->SetSizeDelta({0, 96});
  header->gameObject().AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  engine::Image* headerImage = ui::Fill(header, palette::kGroupHeader, nullptr, true);
  auto* toggle = header->gameObject().AddComponent<engine::Toggle>();
  toggle->targetGraphic = headerImage;
  toggle->normalColor = palette::kGroupHeader;
  toggle->isOnAtStart = true;
  RectTransform* arrow = ui::Box(header, "Arrow", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {56, 56}, {44, 0});
  ui::Label(arrow, "\xE2\x96\xBC", 34, TextAnchor::MiddleCenter, palette::kAccent,
            ui::Wrap::AtSpaces);  // a down-pointing triangle
  header->gameObject().AddComponent<Foldout>()->foldoutImage = arrow;
  group->label = ui::Label(ui::Span(header, "Name", {0, 0}, {1, 1}, {84, 0}, {-16, 0}), "", 42, TextAnchor::MiddleLeft,
                           palette::kText, ui::Wrap::AtSpaces);
  group->toggle = toggle;
  return group;
}

}  // namespace

DebugPanelWindow* BuildLiveDebugPanel(RectTransform& parent) {
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.BeginBuild();  // everything wakes up once wired

  RectTransform* panelRect = ui::Span(&parent, "LiveDebug", {0, 0}, {1, 1});
  ui::Fill(panelRect, palette::kWindow, nullptr, true);
  panelRect->gameObject().AddComponent<engine::RectMask2D>();
  auto* scroll = panelRect->gameObject().AddComponent<engine::ScrollRect>();
  panelRect->gameObject().AddComponent<WheelScroll>();

  RectTransform* content = ui::Node(panelRect, "Content");
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  content->SetAnchoredPosition({0, 0});
  auto* list = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  list->padding = {24, 24, 60, 60};
  list->spacing = 52;  // room for the next header's part above its block
  list->childControlWidth = true;
  list->childControlHeight = true;
  list->childForceExpandWidth = true;
  list->childForceExpandHeight = false;
  content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->horizontal = false;
  scroll->vertical = true;

  // Templates sit under a hidden holder: they never wake up, only their copies do.
  RectTransform* templates = ui::Node(panelRect, "Templates");
  templates->gameObject().SetActive(false);

  auto* panel = panelRect->gameObject().AddComponent<DebugPanelWindow>();
  panel->contentRoot = content;
  panel->debuggableGroupGUI = GroupTemplate(templates);

  static engine::Ref<engine::InputField> DebuggableVector2GUI::*const kFields2[] = {&DebuggableVector2GUI::inputFieldX,
                                                                                    &DebuggableVector2GUI::inputFieldY};
  static void (DebuggableVector2GUI::*const kDrags2[])(float) = {&DebuggableVector2GUI::OnXDragged,
                                                                 &DebuggableVector2GUI::OnYDragged};
  static engine::Ref<engine::InputField> DebuggableVector3GUI::*const kFields3[] = {
      &DebuggableVector3GUI::inputFieldX, &DebuggableVector3GUI::inputFieldY, &DebuggableVector3GUI::inputFieldZ};
  static void (DebuggableVector3GUI::*const kDrags3[])(float) = {
      &DebuggableVector3GUI::OnXDragged, &DebuggableVector3GUI::OnYDragged, &DebuggableVector3GUI::OnZDragged};

  panel->debuggableItemBaseGUI = {
      BoolWidget(templates),
      NumberWidget<DebuggableIntGUI>("Int", templates, 1, 20, 0.5f),
      NumberWidget<DebuggableFloatGUI>("Float", templates, 0.1f, 0.1f, 0.05f),
      StringWidget(templates),
      ColorWidget(templates),
      VectorWidget<DebuggableVector2GUI, 2>("Vector2", templates, kFields2, kDrags2),
      VectorWidget<DebuggableVector3GUI, 3>("Vector3", templates, kFields3, kDrags3),
      JoystickWidget(templates),
      ZoomWidget(templates),
      ActionWidget(templates),
  };

  runtime.EndBuild();
  return panel;
}

// Only stores a step; the panel is built when the console runs it. A console without a live-debug
// part is skipped, and the returned pointer can be dropped because the panel lives in the parent's
// hierarchy.
void RegisterLiveDebugContent() {
  AddConsoleBuildStep([](const ConsoleParts& parts) {
    if (parts.liveDebug) BuildLiveDebugPanel(*parts.liveDebug->rectTransform());
  });
}

}  // namespace content
