#pragma once

#include <stdexcept>

#include "data/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "meta/IncrementalDataBase.h"

// A record whose value is a T held by the data asset TData. The value of step s is baseValue with
// the step rule (add or multiply) applied s times.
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
  // What the next step adds to the current value.
  T NextIncrease() const { return GetValueGap(Value(), GetValueAtStep(CurrentStep() + 1)); }

  T GetValueAtStep(int step) const {
    return StepType() == ValueStepType::Add ? GetValueAddAtStep(step) : GetValueMultiplyAtStep(step);
  }
  T GetValueAddAtStep(int step) const {
    T v = baseValue;
    for (int i = 0; i < step; ++i) v = ApplyValueAddStep(v);
    return v;
  }
  T GetValueMultiplyAtStep(int step) const {
    T v = baseValue;
    for (int i = 0; i < step; ++i) v = ApplyValueMultiplyStep(v);
    return v;
  }

  void Initialize() override {
    IncrementalDataBase::Initialize();
    UpdateValue();
    // From now on a value written by anybody else is replaced by the current step's value.
    if (value) value->AddOnValueChange(Delegate<T>(this, &IncrementalData::OnValueChanged));
  }

  void IncreaseStep() override {
    IncrementalDataBase::IncreaseStep();
    UpdateValue();
  }

  IncrementalValue GetValue() const override { return IncrementalValue(Value()); }
  IncrementalValue GetNextIncrease() const override { return IncrementalValue(NextIncrease()); }
  std::string GetFormattedValue() const override { return engine::FormatText(valueFormat, ValueText(Value())); }
  std::string GetFormattedNextIncrease() const override {
    return engine::FormatText(valueIncreaseFormat, ValueText(NextIncrease()));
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
  // The text of a value inside the formats.
  virtual std::string ValueText(T v) const = 0;

 private:
  void OnValueChanged(T /*newValue*/) { UpdateValue(); }
};
