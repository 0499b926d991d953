/*
 * Checks how the debug console turns numbers into text and back. Values are formatted into a fixed
 * buffer owned by the caller, and the resulting text must look the same under a comma locale.
 * Parsing has to accept a whole in-range text or fail and leave the output variable alone. The
 * last checks cover an addition that stops at the ends of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

#include "console/layout/DebugNumberText.h"

namespace {
// The string takes its end from what the formatter returns, not from a terminator in the buffer,
// and copies the characters out before the buffer goes away.
std::string Float(float v) {
  char buffer[debug_number::kBufferSize];
  return std::string(buffer, debug_number::FormatFloat(v, buffer));
}
std::string Int(int v) {
  char buffer[debug_number::kBufferSize];
  return std::string(buffer, debug_number::FormatInt(v, buffer));
}
}  // namespace

TEST(NumberText, FloatsKeepSevenSignificantDigitsWithAPoint) {
  // A comma locale must not leak in.
  const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(Float(1.23456789f), "1.234568");
  EXPECT_EQ(Float(2.5f), "2.5");
  EXPECT_EQ(Float(2), "2");
  EXPECT_EQ(Float(-0.125f), "-0.125");
  EXPECT_EQ(Float(0), "0");
  EXPECT_EQ(Float(123456.7f), "123456.7");
  // Seven digits are the limit for plain form: 123456.7 uses exactly seven, while 1e7 would need
  // eight and switches to an exponent.
  EXPECT_EQ(Float(1e7f), "1e+07");
  EXPECT_EQ(Float(1.5e-5f), "1.5e-05");
  EXPECT_EQ(Float(3.4028235e38f), "3.402823e+38");
  if (old) std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberText, ParsesOnlyWholeTextsInRange) {
  struct Case {
    const char* text;
    bool parses;
    float value;
  };
  const Case cases[] = {
      {"2", true, 2},
      {"2.", true, 2},
      {"2.5", true, 2.5f},
      {".5", true, 0.5f},
      {"-3.25", true, -3.25f},
      {"1e+07", true, 1e7f},
      {"1.234568", true, 1.234568f},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"2,5", false, 0},
      {"2.5x", false, 0},
      {" 2", false, 0},
      {"1e39", false, 0},
      {"+2", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A value outside the table, so that a failed parse which writes to its output shows up.
    float out = 42;
    EXPECT_EQ(debug_number::ParseFloat(c.text, out), c.parses);
    EXPECT_FLOAT_EQ(out, c.parses ? c.value : 42);
  }
  // What the console writes, it reads back to the same float.
  for (float v : {1.234568f, -7.5e-12f, 3.402823e38f, 0.1f}) {
    float back = 0;
    ASSERT_TRUE(debug_number::ParseFloat(Float(v), back));
    EXPECT_EQ(Float(back), Float(v));
  }
}

TEST(NumberText, IntsParseWholeAndInRangeAndStepsSaturate) {
  EXPECT_EQ(Int(-42), "-42");
  EXPECT_EQ(Int(INT_MIN), "-2147483648");
  int out = 7;
  EXPECT_TRUE(debug_number::ParseInt("2147483647", out));
  EXPECT_EQ(out, INT_MAX);
  for (const char* bad : {"2147483648", "-2147483649", "", "-", "1.5", "12a", "0x10"}) {
    SCOPED_TRACE(bad);
    out = 7;
    EXPECT_FALSE(debug_number::ParseInt(bad, out));
    EXPECT_EQ(out, 7);
  }
  EXPECT_EQ(debug_number::SaturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(debug_number::SaturatingAdd(INT_MIN, -5), INT_MIN);
  EXPECT_EQ(debug_number::SaturatingAdd(INT_MAX, -1), INT_MAX - 1);
  // The step is wider than int. Cut down to 32 bits, 2^40 would become 0 and the sum would stay 0
  // instead of saturating.
  EXPECT_EQ(debug_number::SaturatingAdd(0, 1LL << 40), INT_MAX);
}
