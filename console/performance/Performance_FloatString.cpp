/*
 * Serves number texts from two tables of tenths, one for negative values and one for zero and
 * above, and formats anew what they don't hold. Init builds the tables, Cached finds an entry by
 * truncated index, and ToStringNonAlloc falls back to Fresh. The tables and the fallback string
 * are shared static state without locking, so calls from several threads need outside
 * synchronisation.
 */
#include "console/performance/Performance_FloatString.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::vector<std::string> Performance_FloatString::m_negativeBuffer;
std::vector<std::string> Performance_FloatString::m_positiveBuffer;

namespace {
// The text of tenths / 10 from the integer, so no binary rounding creeps into the table.
std::string Tenths(int tenths) {
  char buffer[24];
  char* p = buffer;
  // The sign is written apart because whole division would lose it: -5 / 10 is 0, yet the text
  // must be "-0.5".
  if (tenths < 0) *p++ = '-';
  const long long magnitude = std::llabs(static_cast<long long>(tenths));
  // Two places stay free for the point and the tenth.
  p = std::to_chars(p, buffer + sizeof buffer - 2, magnitude / 10).ptr;
  std::string text(buffer, p);
  text += '.';
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

// Counts the places after the point: "0.00" gives 2, and "0" gives 0.
int DecimalsOf(std::string_view format) {
  const size_t dot = format.find('.');
  if (dot == std::string_view::npos) return 0;
  int count = 0;
  for (size_t i = dot + 1; i < format.size() && (format[i] == '0' || format[i] == '#'); ++i) ++count;
  return count;
}

const std::string& Fresh(float value, std::string_view format) {
  // One string serves every fallback, so a caller that needs two fresh texts at once must copy the
  // first.
  static std::string fresh;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::fixed, DecimalsOf(format));
  fresh.assign(buffer, result.ptr);
  return fresh;
}
}  // namespace

// The sign is dropped, so the caller has to choose the table: both 16.66 and -16.66 give 166.
int Performance_FloatString::ToIndex(float f) {
  return std::abs(static_cast<int>(std::trunc(f * static_cast<float>(m_decimalMultiplier))));
}
float Performance_FloatString::FromIndex(int i) {
  return static_cast<float>(i) / static_cast<float>(m_decimalMultiplier);
}
int Performance_FloatString::ToInt(float f) { return static_cast<int>(std::trunc(f)); }
float Performance_FloatString::ToFloat(int i) { return static_cast<float>(i); }

float Performance_FloatString::MinValue() { return -FromIndex(static_cast<int>(m_negativeBuffer.size()) - 1); }
// An empty table gives -0.1, so Init builds the entry for 0 even when the requested maximum is 0.
float Performance_FloatString::MaxValue() { return FromIndex(static_cast<int>(m_positiveBuffer.size()) - 1); }

void Performance_FloatString::Init(float minNegativeValue, float maxPositiveValue) {
  const int n = ToIndex(minNegativeValue);
  const int m = ToIndex(maxPositiveValue);
  if (n >= 0 && MinValue() > minNegativeValue) {
    m_negativeBuffer.clear();
    m_negativeBuffer.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) m_negativeBuffer.push_back(Tenths(-(i + 1)));
  }
  // A narrower request keeps the present table. A rebuild destroys the old strings, so references
  // to them must not be held across Init.
  if (m >= 0 && MaxValue() < maxPositiveValue) {
    m_positiveBuffer.clear();
    m_positiveBuffer.reserve(static_cast<size_t>(m) + 1);
    for (int i = 0; i <= m; ++i) m_positiveBuffer.push_back(Tenths(i));
  }
}

void Performance_FloatString::Dispose() {
  // Swapping with a temporary releases the memory as well, which clear() need not do.
  std::vector<std::string>().swap(m_negativeBuffer);
  std::vector<std::string>().swap(m_positiveBuffer);
}

const std::string* Performance_FloatString::Cached(float value) {
  if (!std::isfinite(value)) return nullptr;
  // Beyond the int range the index is meaningless; such values are never in a table.
  if (std::fabs(value) * static_cast<float>(m_decimalMultiplier) >= 2.0e9f) return nullptr;
  const int k = ToIndex(value);
  // -2.37 gives k = 23 and reads entry 22, "-2.3". A value such as -0.04 gives k = 0, which has no
  // negative entry, so it is formatted anew.
  if (value < 0) {
    if (k >= 1 && static_cast<size_t>(k) <= m_negativeBuffer.size())
      return &m_negativeBuffer[static_cast<size_t>(k - 1)];
  } else if (static_cast<size_t>(k) < m_positiveBuffer.size()) {
    return &m_positiveBuffer[static_cast<size_t>(k)];
  }
  return nullptr;
}

const std::string& Performance_FloatString::ToStringNonAlloc(float value) {
  return ToStringNonAlloc(value, m_floatFormat);
}

const std::string& Performance_FloatString::ToStringNonAlloc(float value, std::string_view format) {
  if (const std::string* cached = Cached(value)) return *cached;
  return Fresh(value, format);
}
