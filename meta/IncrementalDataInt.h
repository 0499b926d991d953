#pragma once

#include <string>

#include "data/IntScriptableData.h"
#include "meta/IncrementalData.h"

// An integer record. The multiply step is computed in single precision and rounded to the nearest
// integer, halves to the even one (1.5 x 15 = 22.5 gives 22). Results beyond the int range
// saturate. The add rule has a closed form; the multiply rule, rounded at every step, is followed
// until it settles (a fixed point, the int bounds, or a swing between two values with a negative
// factor), so far steps cost no more than near ones.
class IncrementalDataInt : public IncrementalData<IntScriptableData, int> {
 public:
  int ApplyValueAddStep(int v) const override;
  int ApplyValueMultiplyStep(int v) const override;
  int GetValueGap(int current, int next) const override;

 protected:
  int ValueAfterAddSteps(int step) const override;
  int ValueAfterMultiplySteps(int step) const override;
  std::string ValueText(int v) const override;
};
