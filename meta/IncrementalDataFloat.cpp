#include "meta/IncrementalDataFloat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

float IncrementalDataFloat::ApplyValueAddStep(float v) const { return v + valueStepAdd; }

float IncrementalDataFloat::ApplyValueMultiplyStep(float v) const { return valueStepMultiplier * v; }

namespace {
// Rounded once to a float; beyond the float range it is the infinity a float sum would reach.
float ToFloat(double v) {
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}
}  // namespace

float IncrementalDataFloat::ValueAfterAddSteps(int step) const {
  return ToFloat(static_cast<double>(baseValue) + static_cast<double>(step) * valueStepAdd);
}

float IncrementalDataFloat::ValueAfterMultiplySteps(int step) const {
  const double power = std::pow(static_cast<double>(valueStepMultiplier), step);
  // Zero stays zero step by step, where zero times an infinite power would not be a number.
  if (baseValue == 0 && std::isinf(power)) return ApplyValueMultiplyStep(baseValue);
  return ToFloat(static_cast<double>(baseValue) * power);
}

float IncrementalDataFloat::GetValueGap(float current, float next) const { return next - current; }

int IncrementalDataFloat::Decimals() const {
  const std::string& f = precisionFormat;
  if (f.empty() || (f[0] != 'F' && f[0] != 'f')) return 1;
  if (f.size() == 1) return 2;
  if (f.size() > 3) return 1;
  int decimals = 0;
  for (size_t i = 1; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return 1;
    decimals = decimals * 10 + (f[i] - '0');
  }
  return decimals;
}

std::string IncrementalDataFloat::FormatFixed(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  double v = value;  // exact
  // The exact decimal expansion of a float ends within 149 fractional digits; with it, a true tie
  // (the dropped digits are exactly 5000...) is told apart from a value just below or above.
  char exact[256];
  std::snprintf(exact, sizeof exact, "%.150f", v);
  const char* point = std::strchr(exact, '.');
  bool tie = false;
  if (point && std::strlen(point + 1) > static_cast<size_t>(decimals)) {
    const char* rest = point + 1 + decimals;
    tie = *rest == '5';
    for (const char* c = rest + 1; tie && *c; ++c) tie = *c == '0';
  }
  // printf breaks exact ties to even; nudging by one double step past the tie rounds away from zero.
  if (tie) v = std::nextafter(v, v > 0 ? HUGE_VAL : -HUGE_VAL);
  char out[256];
  std::snprintf(out, sizeof out, "%.*f", decimals, v);
  std::string text(out);
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string IncrementalDataFloat::ValueText(float v) const { return FormatFixed(v, Decimals()); }
