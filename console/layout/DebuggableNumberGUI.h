#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "console/core/DebugConsole.h"
#include "console/layout/DebugNumberText.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "console/layout/DebuggableWidgetButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"

// The common part of the float and int widgets: a number field with a drag strip and step
// buttons. Every edit that parses as a whole writes; drags and steps change the shown number,
// which writes through the same edit notification.
//
// An item whose mark gives a range also shows a slider on a second row, and every edit (typed,
// dragged, stepped or slid) is held within the range; the range's step, when set, is the size of
// one tap on a step button and the slider's notch.
template <class T>
class DebuggableNumberGUI : public DebuggableFieldBaseGUI<T> {
 public:
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Slider> rangeSlider;  // shown only for an item with a range
  float rangeRowHeight = 0;                 // added to the widget's height while the slider shows
  float clickStep = 1;                      // one tap on a step button, without a range step

  T GetDisplayedValue() const override {
    T value = 0;
    if (const engine::InputField* f = inputField.Get()) Parse(f->GetText(), value);
    return value;
  }
  void SetDisplayedValue(const T& value) override {
    if (engine::Slider* s = rangeSlider.Get(); s && range_.IsSet()) s->SetValueWithoutNotify(static_cast<float>(value));
    engine::InputField* f = inputField.Get();
    if (!f) return;
    char buffer[debug_number::kBufferSize];
    f->SetText(std::string_view(buffer, Format(value, buffer)));
  }

  void Awake() override {
    if (engine::InputField* f = inputField.Get())
      f->onValueChanged.AddListener(this, &DebuggableNumberGUI::OnTextFieldChange);
    if (engine::Slider* s = rangeSlider.Get())
      s->onValueChanged.AddListener(this, &DebuggableNumberGUI::OnSliderChange);
    DebuggableFieldBaseGUI<T>::Awake();
  }
  void OnEnable() override {
    DebuggableFieldBaseGUI<T>::OnEnable();
    if (engine::InputField* f = inputField.Get()) f->contentType = kContentType;
  }
  void RefreshUI() override {
    DebuggableFieldBaseGUI<T>::RefreshUI();
    ShowChildButtons(*this, !this->isReadOnly);
    const PropertyMeta* meta = DebugConsole::Find(this->groupName, this->propertyName);
    range_ = meta ? meta->range : DebugRange{};
    if (!range_.IsSet()) range_ = {};
    ApplyRange();
  }

  const DebugRange& Range() const { return range_; }

  void OnTextFieldChange(const std::string& text) {
    if (!this->Live()) return;
    T parsed = 0;
    if (Parse(text, parsed)) this->UpdateValue(Clamp(parsed));
  }
  // The drag strip: delta in value units.
  void OnDragged(float delta) {
    if (this->Live()) SetDisplayedValue(Clamp(Add(GetDisplayedValue(), delta)));
  }
  // The long press of a step button: a growing delta in value units.
  void Increment(float delta) {
    if (this->Live()) SetDisplayedValue(Clamp(Add(GetDisplayedValue(), delta)));
  }
  // A tap on a step button: one step up (direction > 0) or down.
  void Step(int direction) {
    const float size = range_.step > 0 ? range_.step : clickStep;
    Increment(direction > 0 ? size : -size);
  }
  void OnSliderChange(float value) {
    if (!this->Live() || this->IsShowing() || applyingRange_) return;
    if (range_.step > 0) value = range_.min + std::round((value - range_.min) / range_.step) * range_.step;
    SetDisplayedValue(Clamp(FromFloat(value)));
  }

 protected:
  static constexpr engine::InputField::ContentType kContentType = std::is_same_v<T, int>
                                                                      ? engine::InputField::ContentType::IntegerNumber
                                                                      : engine::InputField::ContentType::DecimalNumber;

 private:
  static bool Parse(std::string_view text, T& out) {
    if constexpr (std::is_same_v<T, int>) {
      return debug_number::ParseInt(text, out);
    } else {
      return debug_number::ParseFloat(text, out);
    }
  }
  static size_t Format(T value, char* out) {
    if constexpr (std::is_same_v<T, int>) {
      return debug_number::FormatInt(value, out);
    } else {
      return debug_number::FormatFloat(value, out);
    }
  }
  // value + delta; an int moves by the delta truncated toward zero and stops at the ends of the
  // int range instead of wrapping. A float keeps its value rather than becoming NaN or an infinity
  // (a NaN delta, or a step past the largest float).
  static T Add(T value, float delta) {
    if constexpr (std::is_same_v<T, int>) {
      if (std::isnan(delta)) return value;
      const double whole = std::clamp(std::trunc(static_cast<double>(delta)), -9.0e18, 9.0e18);
      return debug_number::SaturatingAdd(value, static_cast<long long>(whole));
    } else {
      if (std::isnan(delta)) return value;
      const T sum = value + delta;
      return std::isfinite(sum) || !std::isfinite(value) ? sum : value;
    }
  }
  static T FromFloat(float value) {
    if constexpr (std::is_same_v<T, int>) {
      return Add(0, std::round(value));
    } else {
      return value;
    }
  }
  T Clamp(T value) const {
    if (!range_.IsSet()) return value;
    if constexpr (std::is_same_v<T, int>) {
      const int low = Add(0, std::ceil(range_.min));
      const int high = std::max(low, Add(0, std::floor(range_.max)));
      return std::clamp(value, low, high);
    } else {
      return std::isnan(value) ? value : std::clamp(value, range_.min, range_.max);
    }
  }
  void ApplyRange() {
    engine::Slider* s = rangeSlider.Get();
    if (!s) return;
    const bool show = range_.IsSet();
    if (s->gameObject().activeSelf() != show) {
      s->gameObject().SetActive(show);
      if (auto* element = this->template GetComponent<engine::LayoutElement>()) {
        element->preferredHeight += show ? rangeRowHeight : -rangeRowHeight;
      }
    }
    if (!show) return;
    applyingRange_ = true;  // a new range may move the slider: that is no edit
    s->wholeNumbers = std::is_same_v<T, int>;
    s->SetMinValue(range_.min);
    s->SetMaxValue(range_.max);
    s->SetValueWithoutNotify(static_cast<float>(GetDisplayedValue()));
    applyingRange_ = false;
  }

  DebugRange range_;
  bool applyingRange_ = false;
};
