/*
 * Adds read-then-write arithmetic to a float asset, storing results through SetValue.
 */
#pragma once

#include "data/ScriptableData.h"

// A float data asset.
class FloatScriptableData : public ScriptableData<float> {
 public:
  void Add(float f) { SetValue(Value() + f); }
  void Multiply(float m) { SetValue(Value() * m); }
};
