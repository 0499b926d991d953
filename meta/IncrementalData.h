#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "data/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "meta/IncrementalDataBase.h"

// A record whose value is a T held by the data asset TData. The value of step s is baseValue with
// the step rule (add or multiply) applied s times; each kind works it out without walking every
// step, since a step may be anything up to the int maximum.
template <class TData, class T>
class IncrementalData : public IncrementalDataBase {
 public:
  enum class ValueStepType { Add = 0, Multiply = 1 };

  engine::Ref<TData> value;  // may be absent: the value reads as 0
  T baseValue{};
  bool isStepAdd = false;
  bool isStepMultiply = false;
  T valueStepAdd{};
  float valueStepMultiplier = 1.0f;

  // The current value, from the keyed store.
  T Value() const { return value ? value->Value() : T{}; }
  void SetValue(const T& v) {
    if (value) value->SetValue(v);
  }

  T BaseValue() const { return baseValue; }
  void SetBaseValue(const T& v) {
    baseValue = v;
    TriggerUpdated();
  }
  // Fails with "Step type is not set" when neither rule flag is set.
  ValueStepType StepType() const {
    if (isStepAdd) return ValueStepType::Add;
    if (isStepMultiply) return ValueStepType::Multiply;
    throw std::logic_error("Step type is not set");
  }
  void SetStepType(ValueStepType type) {
    isStepAdd = type == ValueStepType::Add;
    isStepMultiply = type == ValueStepType::Multiply;
    TriggerUpdated();
  }
  T ValueStepAdd() const { return valueStepAdd; }
  void SetValueStepAdd(const T& v) {
    valueStepAdd = v;
    TriggerUpdated();
  }
  float ValueStepMultiplier() const { return valueStepMultiplier; }
  void SetValueStepMultiplier(float v) {
    valueStepMultiplier = v;
    TriggerUpdated();
  }
  // What the next step adds to the current value (nothing at the last step there is).
  T NextIncrease() const {
    const int step = CurrentStep();
    return GetValueGap(Value(), GetValueAtStep(step == INT_MAX ? step : step + 1));
  }

  T GetValueAtStep(int step) const {
    return StepType() == ValueStepType::Add ? GetValueAddAtStep(step) : GetValueMultiplyAtStep(step);
  }
  T GetValueAddAtStep(int step) const { return step <= 0 ? baseValue : ValueAfterAddSteps(step); }
  T GetValueMultiplyAtStep(int step) const { return step <= 0 ? baseValue : ValueAfterMultiplySteps(step); }

  void Initialize() override {
    IncrementalDataBase::Initialize();
    UpdateValue();
    // From now on a value written by anybody else is replaced by the current step's value.
    if (value) value->AddOnValueChange(Delegate<T>(this, &IncrementalData::OnValueChanged));
  }

  void IncreaseStep() override {
    if (IsAtMaxStep()) return;
    IncrementalDataBase::IncreaseStep();
    UpdateValue();
  }

  IncrementalValue GetValue() const override { return IncrementalValue(Value()); }
  IncrementalValue GetNextIncrease() const override { return IncrementalValue(NextIncrease()); }
  std::string GetFormattedValue() const override {
    return engine::FormatText(valueFormat, ValueText(Displayed(Value(), displayOffset)));
  }
  std::string GetFormattedNextIncrease() const override {
    return engine::FormatText(valueIncreaseFormat, ValueText(Displayed(NextIncrease(), 0)));
  }

  virtual void UpdateValue() {
    if (!value) return;
    SetValue(GetValueAtStep(CurrentStep()));
    TriggerUpdated();
  }
  virtual T ApplyValueAddStep(T v) const = 0;
  virtual T ApplyValueMultiplyStep(T v) const = 0;
  virtual T GetValueGap(T current, T next) const = 0;

 protected:
  // baseValue after `step` (at least 1) applications of the rule.
  virtual T ValueAfterAddSteps(int step) const = 0;
  virtual T ValueAfterMultiplySteps(int step) const = 0;
  // The text of a value inside the formats.
  virtual std::string ValueText(T v) const = 0;

 private:
  void OnValueChanged(T /*newValue*/) { UpdateValue(); }
  // offset + displayScale x v as a player reads it; integers rounded to the nearest, saturated.
  T Displayed(T v, float offset) const {
    const double shown = static_cast<double>(offset) + static_cast<double>(displayScale) * static_cast<double>(v);
    if constexpr (std::is_integral_v<T>) {
      if (std::isnan(shown)) return T{};
      return static_cast<T>(std::llround(std::clamp(shown, double{INT_MIN}, double{INT_MAX})));
    } else {
      return static_cast<T>(shown);
    }
  }
};
