/*
 * Checks the process-wide tables of preformatted number texts, one set for integers and one for
 * tenths. The tests fill them through Init, look values up through ToStringNonAlloc and compare
 * string addresses to tell a stored text from one formatted on demand. The fixture disposes of
 * both before and after a test, since entries would otherwise carry over into the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_IntString.h"

namespace {

// The tables are process-wide; every test starts from empty ones.
class NumberTables : public testing::Test {
 protected:
  void SetUp() override {
    Performance_IntString::Dispose();
    Performance_FloatString::Dispose();
  }
  void TearDown() override { SetUp(); }
};

// A text comes from the table when asking twice gives the very same string object, and a fresh
// text is formatted into the one scratch string every miss shares.
bool IntCached(int value) {
  const std::string* first = &Performance_IntString::ToStringNonAlloc(value);
  // The probe has to miss the table and differ from value. If first is the shared scratch string,
  // this second miss returns the same address and the check yields false.
  const std::string* fresh = &Performance_IntString::ToStringNonAlloc(value == 1 << 30 ? -(1 << 30) : 1 << 30);
  return first != fresh && first == &Performance_IntString::ToStringNonAlloc(value);
}
bool FloatCached(float value) {
  const std::string* first = &Performance_FloatString::ToStringNonAlloc(value);
  const std::string* fresh = &Performance_FloatString::ToStringNonAlloc(1.0e7f);
  return first != fresh && first == &Performance_FloatString::ToStringNonAlloc(value);
}

TEST_F(NumberTables, IntegerTablesGrowOnlyAndCoverTheRequestedRanges) {
  Performance_IntString::Init(0, 2000);
  EXPECT_EQ(Performance_IntString::MaxValue(), 2001);
  Performance_IntString::Init(0, 16386);
  EXPECT_EQ(Performance_IntString::MaxValue(), 16387);
  Performance_IntString::Init(0, 2000);
  EXPECT_EQ(Performance_IntString::MaxValue(), 16387) << "a smaller request leaves the table alone";
  // The reported bounds are not symmetric. With 16386 requested, MaxValue is 16387 and 16387
  // misses; with -80 requested, MinValue is -79 although -80 still hits.
  Performance_IntString::Init(-80, 0);
  EXPECT_EQ(Performance_IntString::MinValue(), -79);

  struct Case {
    int value;
    const char* text;
    bool cached;
  };
  const Case cases[] = {{-80, "-80", true},
                        {-1, "-1", true},
                        {-81, "-81", false},
                        {0, "0", true},
                        {16386, "16386", true},
                        {16387, "16387", false},
                        {-2147483647 - 1, "-2147483648", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Performance_IntString::ToStringNonAlloc(c.value), c.text);
    EXPECT_EQ(IntCached(c.value), c.cached) << c.value;
  }

  Performance_IntString::Dispose();
  EXPECT_EQ(Performance_IntString::ToStringNonAlloc(5), "5");
  EXPECT_FALSE(IntCached(5)) << "after Dispose every lookup formats anew";
  EXPECT_FALSE(IntCached(-5));
}

TEST_F(NumberTables, DecimalTablesTruncateToTenthsAndFormatMissesWithoutTheLocale) {
  // Empty tables report a minimum above the maximum, so no number lies between the two.
  EXPECT_FLOAT_EQ(Performance_FloatString::MinValue(), 0.1f) << "empty tables";
  EXPECT_FLOAT_EQ(Performance_FloatString::MaxValue(), -0.1f);
  Performance_FloatString::Init(0, 100);
  EXPECT_FLOAT_EQ(Performance_FloatString::MaxValue(), 100.0f);

  struct Case {
    float value;
    const char* text;
    bool cached;
  };
  // A hit cuts to tenths, so 16.66 gives "16.6", while a miss rounds, so 150.27 gives "150.3".
  // Here -0.3 misses because Init(0, 100) asked for no negative entries.
  const Case cases[] = {
      {100.0f, "100.0", true},  {0.0f, "0.0", true},       {12.34f, "12.3", true}, {16.66f, "16.6", true},
      {150.0f, "150.0", false}, {150.27f, "150.3", false}, {-0.3f, "-0.3", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(c.value), c.text) << c.value;
    EXPECT_EQ(FloatCached(c.value), c.cached) << c.value;
  }
  // The format shapes only a miss; a hit is the table's "0.0" text.
  EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(12.34f, "0.00"), "12.3");
  EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(150.5f, "0.00"), "150.50");

  // A negative table of five entries: -0.1 .. -0.5.
  Performance_FloatString::Init(-0.5f, 0);
  EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(-0.3f), "-0.3");
  EXPECT_TRUE(FloatCached(-0.3f));
  EXPECT_FALSE(FloatCached(-0.05f)) << "truncates to -0.0, which has no entry";
  EXPECT_FALSE(FloatCached(-0.6f));
  EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(-0.6f), "-0.6");

  Performance_FloatString::Dispose();
  EXPECT_FALSE(FloatCached(100.0f));
  EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(100.0f), "100.0");
}

TEST_F(NumberTables, ValuesNoIndexCanHoldAreFormattedAnew) {
  Performance_FloatString::Init(0, 100);
  // In tenths these are 3.0e10 and -3.0e10, outside a 32-bit int. Converting such a float to int
  // is undefined behaviour, so the lookup must end in a miss and not in an index.
  for (float v : {3.0e9f, -3.0e9f}) EXPECT_FALSE(FloatCached(v)) << v;
  EXPECT_EQ(Performance_FloatString::ToStringNonAlloc(3.0e9f), "3000000000.0");
}

}  // namespace
