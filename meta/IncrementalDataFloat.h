#pragma once

#include <string>

#include "data/FloatScriptableData.h"
#include "meta/IncrementalData.h"

// A float record. The value of a step is worked out in closed form, base + step x add or
// base x factor^step, in double precision and rounded once to a float. Its texts are fixed-point with the
// number of decimals of precisionFormat ("F" and a count, "F1" by default, "F" alone meaning two;
// anything else falls back to one). A value exactly half-way between two written values rounds
// away from zero (0.25 with one decimal is "0.3", -0.25 is "-0.3"); other values round to the
// nearest written value. A value that rounds to zero is written without a minus sign.
class IncrementalDataFloat : public IncrementalData<FloatScriptableData, float> {
 public:
  std::string precisionFormat = "F1";

  float ApplyValueAddStep(float v) const override;
  float ApplyValueMultiplyStep(float v) const override;
  float GetValueGap(float current, float next) const override;

  // The fixed-point text of a value with a given number of decimals, rounded as described above.
  static std::string FormatFixed(float value, int decimals);
  // The number of decimals that precisionFormat asks for.
  int Decimals() const;

 protected:
  float ValueAfterAddSteps(int step) const override;
  float ValueAfterMultiplySteps(int step) const override;
  std::string ValueText(float v) const override;
};
