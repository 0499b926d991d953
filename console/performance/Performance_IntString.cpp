/*
 * Keeps ready-made decimal strings for a range of integers, so showing such a number needs no new
 * string. Init fills the shared buffers, ToStringNonAlloc looks values up in them, and other
 * values are formatted on demand. A returned reference to a buffer entry ends when Init rebuilds
 * that buffer or Dispose releases it.
 */
#include "console/performance/Performance_IntString.h"

#include <charconv>
#include <cstdlib>

std::vector<std::string> Performance_IntString::m_negativeBuffer;
std::vector<std::string> Performance_IntString::m_positiveBuffer;

namespace {
std::string Format(int value) {
  // The longest 32-bit value, -2147483648, takes 11 characters.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

int Performance_IntString::MinValue() { return 1 - static_cast<int>(m_negativeBuffer.size()); }

int Performance_IntString::MaxValue() { return static_cast<int>(m_positiveBuffer.size()); }

void Performance_IntString::Init(int minNegativeValue, int maxPositiveValue) {
  if (minNegativeValue <= 0 && MinValue() > minNegativeValue) {
    const int count = std::abs(minNegativeValue);
    m_negativeBuffer.clear();
    m_negativeBuffer.reserve(static_cast<size_t>(count));
    // Zero belongs to the positive buffer, so index 0 holds -1 and index 6 holds -7.
    for (int i = 0; i < count; ++i) m_negativeBuffer.push_back(Format(-(i + 1)));
  }
  if (maxPositiveValue >= 0 && MaxValue() < maxPositiveValue) {
    m_positiveBuffer.clear();
    m_positiveBuffer.reserve(static_cast<size_t>(maxPositiveValue) + 1);
    // Zero is included, so a maximum of 2000 makes 2001 strings and each value is its own index.
    for (int i = 0; i <= maxPositiveValue; ++i) m_positiveBuffer.push_back(Format(i));
  }
}

void Performance_IntString::Dispose() {
  // Swapping with empty vectors gives the memory back, as a real release should.
  std::vector<std::string>().swap(m_negativeBuffer);
  std::vector<std::string>().swap(m_positiveBuffer);
}

const std::string& Performance_IntString::ToStringNonAlloc(int value) {
  if (value < 0) {
    // -value without overflow for INT_MIN: compare as 64-bit.
    const long long magnitude = -static_cast<long long>(value);
    if (magnitude <= static_cast<long long>(m_negativeBuffer.size()))
      return m_negativeBuffer[static_cast<size_t>(magnitude - 1)];
  } else if (static_cast<size_t>(value) < m_positiveBuffer.size()) {
    return m_positiveBuffer[static_cast<size_t>(value)];
  }
  // Values outside the buffers share this one string, so the next such call overwrites the text
  // behind an earlier reference.
  static std::string fresh;
  fresh = Format(value);
  return fresh;
}
