#include "data/GroupedNumber.h"

#include <charconv>

GroupedNumber::GroupedNumber(long long value, bool plusWhenPositive) {
  // The magnitude's digits, unsigned so that the most negative value has one.
  const unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char digits[24];
  const std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof(digits), magnitude).ptr - digits);
  if (value < 0) buffer_[length_++] = '-';
  if (value > 0 && plusWhenPositive) buffer_[length_++] = '+';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) buffer_[length_++] = ',';
    buffer_[length_++] = digits[i];
  }
}
