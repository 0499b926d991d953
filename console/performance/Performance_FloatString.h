#pragma once

#include <string>
#include <string_view>
#include <vector>

// Process-wide tables of pre-formatted tenths ("0.0" style), like Performance_IntString. Values
// are truncated to tenths for the lookup: 16.66 reads "16.6" from the table, where formatting it
// anew rounds to "16.7". Texts never depend on the locale: "." is the decimal point.
class Performance_FloatString {
 public:
  static constexpr std::string_view m_floatFormat = "0.0";
  static constexpr int m_decimalMultiplier = 10;

  static void Init(float minNegativeValue, float maxPositiveValue);
  static void Dispose();

  // The cached text, or one formatted anew (valid until the next fresh text).
  static const std::string& ToStringNonAlloc(float value);
  // Same lookups; only the fallback uses `format` ("0", "0.0", "0.00", ...).
  static const std::string& ToStringNonAlloc(float value, std::string_view format);

  static float MinValue();
  static float MaxValue();

  static int ToIndex(float f);
  static float FromIndex(int i);
  static int ToInt(float f);
  static float ToFloat(int i);

 private:
  static const std::string* Cached(float value);

  static std::vector<std::string> m_negativeBuffer;  // entry i: -(i + 1) / 10
  static std::vector<std::string> m_positiveBuffer;  // entry i: i / 10
};
