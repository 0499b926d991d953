/*
 * Keeps one RGBA colour and its hue, saturation and value in step, and mirrors them onto the
 * controls. Red, green, blue, alpha, hex and preset edits pass through Change, which derives the
 * HSV from the colour; box and hue edits pass through ApplyHSV, which derives the colour from the
 * HSV. Both end in Refresh, then raise onValueChanged if asked to. Refresh holds refreshing_ up
 * while it writes to the controls, so that their listeners don't feed the values back in. Awake
 * connects those listeners and creates the channel textures that Refresh redraws.
 */
#include "console/colorpicker/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "console/colorpicker/SaturationValueBox.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTexture.h"

using engine::Color;

namespace {
constexpr int kTrackWidth = 32;

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5 + 0.5 = 128. Clamping first
// keeps the cast within 0..255.
uint8_t Byte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Returns a reference into c, so callers can write one channel by number; any number other than 0,
// 1 or 2 selects alpha.
float& Channel(Color& c, int channel) {
  switch (channel) {
    case 0:
      return c.r;
    case 1:
      return c.g;
    case 2:
      return c.b;
    default:
      return c.a;
  }
}
}  // namespace

std::shared_ptr<engine::UiTexture> ColorPicker::MakeHueTexture() {
  auto texture = std::make_shared<engine::UiTexture>(64, 1);
  for (int x = 0; x < 64; ++x) {
    // Dividing by 63 rather than 64 makes the last texel land exactly on hue 1, as the end of the
    // slider does.
    const Color c = Color::HSVToRGB(static_cast<float>(x) / 63.0f, 1, 1);
    texture->SetPixel(x, 0, Byte(c.r), Byte(c.g), Byte(c.b));
  }
  texture->MarkChanged();
  return texture;
}

std::shared_ptr<engine::UiTexture> ColorPicker::MakeCheckerboardTexture() {
  auto texture = std::make_shared<engine::UiTexture>(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Halving the coordinates makes squares of 2 x 2 texels: (0,0) gives 0 and shade 190, (2,0)
      // gives 1 and 255, (2,2) gives 2 and 190 again.
      const uint8_t shade = ((x / 2 + y / 2) % 2) ? 255 : 190;
      texture->SetPixel(x, y, shade, shade, shade);
    }
  }
  texture->smooth = false;
  texture->MarkChanged();
  return texture;
}

void ColorPicker::Awake() {
  // Controls tell the picker what the user did; notifications raised while the picker shows its
  // own state are ignored.
  if (engine::Slider* s = hueSlider.Get()) {
    s->onValueChanged.AddListener(this, std::function<void(ColorPicker&, float)>([](ColorPicker& p, float h) {
                                    if (!p.refreshing_) p.SetHSV(h, p.saturation_, p.value_);
                                  }));
  }
  for (int i = 0; i < 4; ++i) {
    if (engine::Slider* s = channelSliders[i].Get()) {
      // i is captured by value, because the handler runs long after the loop has ended.
      s->onValueChanged.AddListener(this, std::function<void(ColorPicker&, float)>([i](ColorPicker& p, float v) {
                                      if (!p.refreshing_) p.SetChannel(i, v);
                                    }));
    }
    // Created even when the track image is missing; until then DrawChannelTrack has no texture and
    // returns at once.
    channelTextures_[i] = std::make_shared<engine::UiTexture>(kTrackWidth, 1);
    if (engine::Image* track = channelTracks[i].Get()) {
      track->sprite = channelTextures_[i];
      track->color = Color::White();
    }
  }
  if (engine::InputField* f = hexField.Get()) {
    // Runs on each change of the text, so the colour follows the typing as soon as the text
    // parses; half-typed text leaves it alone. Only the end of the edit records a preset.
    f->onValueChanged.AddListener(
        this, std::function<void(ColorPicker&, const std::string&)>([](ColorPicker& p, const std::string& text) {
          if (!p.refreshing_) p.SetHex(text);
        }));
    f->onEndEdit.AddListener(this, &ColorPicker::OnHexEndEdit);
  }
  if (engine::Image* track = hueTrack.Get()) track->sprite = MakeHueTexture();
  if (engine::Image* board = checkerboard.Get()) board->sprite = MakeCheckerboardTexture();
  for (size_t i = 0; i < presetButtons.size(); ++i) {
    if (engine::Button* b = presetButtons[i].Get()) {
      // The handler keeps the position, not the colour, so a click applies whatever the preset
      // list holds there at that time.
      const int index = static_cast<int>(i);
      b->onClick.AddListener(this,
                             std::function<void(ColorPicker&)>([index](ColorPicker& p) { p.ApplyPreset(index); }));
    }
  }
  Refresh();
}

void ColorPicker::SetColor(const Color& color) { Change(color, true); }
void ColorPicker::SetColorWithoutNotify(const Color& color) { Change(color, false); }

// An equal colour returns before anything is redrawn or raised. Otherwise the new RGBA is stored
// as given, not rebuilt from HSV, so it suffers no rounding. With hue 0.6 and saturation 0.8,
// setting a mid grey leaves hue 0.6, while saturation becomes 0 and value 0.5.
void ColorPicker::Change(const Color& color, bool notify) {
  if (color == color_) return;
  color_ = color;
  float h = 0, s = 0, v = 0;
  Color::RGBToHSV(color, h, s, v);
  // Black has no saturation and greys have no hue: keep the ones the picker had.
  if (v > 0 && s > 0) hue_ = h;
  if (v > 0) saturation_ = s;
  value_ = v;
  Refresh();
  // Raised last, when the colour, the HSV and the controls already agree and refreshing_ is down,
  // so a handler may read or set the picker.
  if (notify) onValueChanged.Invoke(color_);
}

void ColorPicker::SetHSV(float hue, float saturation, float value) { ApplyHSV(hue, saturation, value, true); }

// Stores the given HSV itself instead of deriving it back from the colour, which would lose the
// hue of a grey. At value 0 a new saturation still yields black: the HSV is kept and Refresh moves
// the knob, but no event is raised.
void ColorPicker::ApplyHSV(float hue, float saturation, float value, bool notify) {
  hue = std::clamp(hue, 0.0f, 1.0f);
  saturation = std::clamp(saturation, 0.0f, 1.0f);
  value = std::clamp(value, 0.0f, 1.0f);
  const Color next = Color::HSVToRGB(hue, saturation, value, color_.a);
  // Must be compared before color_ is overwritten below.
  const bool changed = next != color_;
  hue_ = hue;
  saturation_ = saturation;
  value_ = value;
  color_ = next;
  Refresh();
  if (changed && notify) onValueChanged.Invoke(color_);
}

void ColorPicker::SetChannel(int channel, float amount) {
  if (channel < 0 || channel > 3) return;
  // Edits a copy, because Change compares the new colour with color_ and would see no difference
  // if color_ were altered here.
  Color next = color_;
  Channel(next, channel) = std::clamp(amount, 0.0f, 1.0f);
  SetColor(next);
}

bool ColorPicker::SetHex(std::string_view text) {
  Color parsed;
  if (!Color::TryParseHex(text, parsed)) return false;
  SetColor(parsed);
  return true;
}

// Refresh is called here as well because SetHex redraws nothing when the text is invalid or names
// the current colour.
void ColorPicker::OnHexEndEdit(const std::string& text) {
  if (SetHex(text)) RememberCurrent();
  // Whatever was typed, the field ends showing the colour in force.
  Refresh();
}

// At least 1 even without buttons, so that cutting the list to this size never removes chroma
// green.
int ColorPicker::PresetCapacity() const { return std::max<int>(1, static_cast<int>(presetButtons.size())); }

// Moves the current colour to the second place. With capacity 4 and the list G, A, B, C, using B
// gives G, B, A, C; using a new D gives G, D, A, B and drops C.
void ColorPicker::RememberCurrent() {
  if (color_ == kChromaGreen) return;  // always first already
  // Starting at begin() + 1 needs a list that is never empty: it begins with chroma green, and the
  // cut below leaves at least one entry.
  auto it = std::find(presets_.begin() + 1, presets_.end(), color_);
  if (it != presets_.end()) presets_.erase(it);
  presets_.insert(presets_.begin() + 1, color_);
  if (static_cast<int>(presets_.size()) > PresetCapacity()) presets_.resize(static_cast<size_t>(PresetCapacity()));
  ShowPresets();
}

void ColorPicker::ApplyPreset(int index) {
  if (index < 0 || index >= static_cast<int>(presets_.size())) return;
  // Copied out, so the choice doesn't depend on the list, which a handler of onValueChanged may
  // reorder.
  const Color chosen = presets_[static_cast<size_t>(index)];
  SetColor(chosen);
  RememberCurrent();
}

// Paints the colours this channel would give from 0 to 1 with the others as they are now, so each
// track has to be redrawn whenever any channel changes.
void ColorPicker::DrawChannelTrack(int channel) {
  engine::UiTexture* texture = channelTextures_[channel].get();
  if (!texture) return;
  Color c = color_;
  // The red, green and blue tracks stay opaque however transparent the colour is; only the alpha
  // track fades.
  c.a = 1;
  for (int x = 0; x < kTrackWidth; ++x) {
    // Runs from 0 at the first texel to 31 / 31 = 1 at the last.
    const float t = static_cast<float>(x) / (kTrackWidth - 1);
    if (channel == 3) {
      texture->SetPixel(x, 0, Byte(c.r), Byte(c.g), Byte(c.b), Byte(t));
    } else {
      Channel(c, channel) = t;
      texture->SetPixel(x, 0, Byte(c.r), Byte(c.g), Byte(c.b));
    }
  }
  texture->MarkChanged();
}

void ColorPicker::ShowPresets() {
  for (size_t i = 0; i < presetButtons.size(); ++i) {
    engine::Button* b = presetButtons[i].Get();
    if (!b) continue;
    const bool used = i < presets_.size();
    // Switches the object only when its state differs, since this runs on every refresh.
    if (b->gameObject().activeSelf() != used) b->gameObject().SetActive(used);
    if (used) {
      if (engine::Graphic* g = b->targetGraphic.Get()) {
        g->color = presets_[i];
        b->normalColor = presets_[i];
      }
    }
  }
}

void ColorPicker::Refresh() {
  // A return added between here and the end must lower the flag too, or the listeners would go on
  // ignoring the user.
  refreshing_ = true;
  if (SaturationValueBox* b = box.Get()) b->Show(hue_, saturation_, value_);
  if (engine::Slider* s = hueSlider.Get()) s->SetValueWithoutNotify(hue_);
  const float channels[4] = {color_.r, color_.g, color_.b, color_.a};
  for (int i = 0; i < 4; ++i) {
    if (engine::Slider* s = channelSliders[i].Get()) s->SetValueWithoutNotify(channels[i]);
    DrawChannelTrack(i);
  }
  // A focused field is left alone: typing reaches this method through SetHex, and rewriting the
  // text would disturb the edit.
  if (engine::InputField* f = hexField.Get(); f && !f->IsFocused()) {
    char hex[9];
    // Alpha digits are added only below full opacity. The view below takes its length from n, so
    // it needs no terminator.
    const int n = color_.WriteHex(hex, color_.a < 1);
    f->SetTextWithoutNotify(std::string_view(hex, static_cast<size_t>(n)));
  }
  if (engine::Image* s = swatch.Get()) s->color = color_;
  ShowPresets();
  refreshing_ = false;
}
