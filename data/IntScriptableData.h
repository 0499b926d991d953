#pragma once

#include "data/ScriptableData.h"

// An integer data asset. Add and Multiply saturate at the int range instead of overflowing.
class IntScriptableData : public ScriptableData<int> {
 public:
  void Add(int i);
  void Multiply(int m);
};
