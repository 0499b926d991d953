#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Types.h"

namespace engine {
class Button;
class Image;
class InputField;
class Slider;
class UiTexture;
}  // namespace engine

class SaturationValueBox;

// An HSV colour picker: a saturation/value box, a hue slider, red, green, blue and alpha sliders,
// a hex field, a swatch over a checkerboard (so alpha shows) and a row of presets, chroma green
// first and then the colours used last.
//
// The picker keeps hue, saturation and value itself, so dragging the value to black or the
// saturation to grey and back keeps the hue (and at black the saturation) where it was; the RGBA
// colour is the one that was set or picked, exactly. onValueChanged runs after every change made
// by the user or by SetColor, never for a colour that is already current.
class ColorPicker : public engine::Component {
 public:
  // The usual key green of green screens.
  static constexpr engine::Color kChromaGreen{0.0f, 177.0f / 255.0f, 64.0f / 255.0f, 1.0f};

  // Parts, set by the template; any may be missing.
  engine::Ref<SaturationValueBox> box;
  engine::Ref<engine::Slider> hueSlider;
  engine::Ref<engine::Image> hueTrack;
  engine::Ref<engine::Slider> channelSliders[4];  // red, green, blue, alpha; ranges 0..1
  engine::Ref<engine::Image> channelTracks[4];
  engine::Ref<engine::InputField> hexField;
  engine::Ref<engine::Image> swatch;
  engine::Ref<engine::Image> checkerboard;
  // Preset buttons in order; each shows its colour in the button's target graphic.
  std::vector<engine::Ref<engine::Button>> presetButtons;

  engine::SceneEvent<engine::Color> onValueChanged;

  const engine::Color& GetColor() const { return color_; }
  void SetColor(const engine::Color& color);
  void SetColorWithoutNotify(const engine::Color& color);

  float Hue() const { return hue_; }
  float Saturation() const { return saturation_; }
  float Value() const { return value_; }
  // A pick in HSV terms (the box and the hue slider); the alpha stays.
  void SetHSV(float hue, float saturation, float value);
  // Sets one of red, green, blue, alpha (0..3).
  void SetChannel(int channel, float amount);
  // Applies a hex text; false (and nothing changes) when it is not RRGGBB or RRGGBBAA.
  bool SetHex(std::string_view text);

  // Chroma green, then the colours used last, newest first, without repeats.
  const std::vector<engine::Color>& Presets() const { return presets_; }
  void ApplyPreset(int index);
  // Records the current colour as used (the end of a pick, a hex entry, a preset).
  void RememberCurrent();
  int PresetCapacity() const;

  // The picture textures the picker draws its tracks with (for tests and the template).
  static std::shared_ptr<engine::UiTexture> MakeHueTexture();
  static std::shared_ptr<engine::UiTexture> MakeCheckerboardTexture();

  void Awake() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  void Change(const engine::Color& color, bool notify);
  void ApplyHSV(float hue, float saturation, float value, bool notify);
  void Refresh();
  void DrawChannelTrack(int channel);
  void ShowPresets();
  void OnHexEndEdit(const std::string& text);

  engine::Color color_ = engine::Color::White();
  float hue_ = 0, saturation_ = 0, value_ = 1;
  std::vector<engine::Color> presets_{kChromaGreen};
  std::shared_ptr<engine::UiTexture> channelTextures_[4];
  bool refreshing_ = false;  // control notifications caused by Refresh are ours, not the user's
};
