/*
 * Converts numbers to and from text with the standard to_chars and from_chars, which take no
 * notice of the locale and allocate nothing. The two parse functions share one contract: they
 * return true only after writing `out`, and on failure leave it as it was. Callers can therefore
 * preset a default.
 */
#include "console/layout/DebugNumberText.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace debug_number {

size_t FormatFloat(float value, char* out) {
  const auto result = std::to_chars(out, out + kBufferSize, value, std::chars_format::general, 7);
  // The text has no terminating zero, so the returned length is the only mark of its end.
  return static_cast<size_t>(result.ptr - out);
}

size_t FormatInt(int value, char* out) {
  const auto result = std::to_chars(out, out + kBufferSize, value);
  return static_cast<size_t>(result.ptr - out);
}

bool ParseFloat(std::string_view text, float& out) {
  if (text.empty()) return false;
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // "12abc" stops at the "a", short of the end, so it is refused rather than read as 12.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

int SaturatingAdd(int value, long long delta) {
  // Widened before adding: 2147483647 + 1 gives 2147483648 here and comes back as 2147483647.
  const long long sum = static_cast<long long>(value) + delta;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace debug_number
