#pragma once

#include <string>
#include <vector>

// Process-wide tables of pre-formatted integer texts, so the overlay's texts refresh without
// formatting (and allocating) new strings. Tables only grow through Init; Dispose empties them.
class Performance_IntString {
 public:
  // Makes sure the texts of minNegativeValue..-1 and 0..maxPositiveValue are in the tables.
  static void Init(int minNegativeValue, int maxPositiveValue);
  static void Dispose();

  // The cached text of value, or a text formatted anew for values outside the tables. The
  // reference stays valid until the tables change or, for a fresh text, until the next one.
  static const std::string& ToStringNonAlloc(int value);

  static int MinValue();
  static int MaxValue();

 private:
  static std::vector<std::string> m_negativeBuffer;  // entry i: -(i + 1)
  static std::vector<std::string> m_positiveBuffer;  // entry i: i
};
