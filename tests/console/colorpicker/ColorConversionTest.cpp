/*
 * Pins down engine::Color's conversions between RGB and HSV and between colours and hex text.
 * Known values are checked in each direction first, then round trips show that converting there
 * and back keeps the colour. Out-of-range input is wrapped or clamped by the conversions, whereas
 * malformed hex text is refused and leaves the caller's colour alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Types.h"

using engine::Color;

namespace {
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}
}  // namespace

TEST(ColorConversion, HsvTableBothWays) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of a full turn, one sixth per sector. For (0.2, 0.4, 0.6) the largest
  // channel is 0.6 and the spread 0.4, so s = 0.4 / 0.6 = 2/3 and h = (4 + (0.2 - 0.4) / 0.4) / 6
  // = 7/12.
  const Case cases[] = {
      {{1, 0, 0}, 0, 1, 1},
      {{1, 1, 0}, 1.0f / 6, 1, 1},
      {{0, 1, 0}, 2.0f / 6, 1, 1},
      {{0, 1, 1}, 3.0f / 6, 1, 1},
      {{0, 0, 1}, 4.0f / 6, 1, 1},
      {{1, 0, 1}, 5.0f / 6, 1, 1},
      {{1, 0, 0.5f}, 11.0f / 12, 1, 1},  // the red-magenta sector, hue just below 1
      {{0.5f, 0.25f, 0.25f}, 0, 0.5f, 0.5f},
      {{0.2f, 0.4f, 0.6f}, 7.0f / 12, 2.0f / 3, 0.6f},
      {{1, 1, 1}, 0, 0, 1},
      {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},  // grey: no hue
      {{0, 0, 0}, 0, 0, 0},              // black: no hue, no saturation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b);
    // Starts outside the valid range, so an output left unwritten, such as the hue of a grey,
    // fails.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    ExpectColor(Color::HSVToRGB(c.h, c.s, c.v, 0.25f), {c.rgb.r, c.rgb.g, c.rgb.b, 0.25f});
  }
}

TEST(ColorConversion, HsvEdgesWrapAndClamp) {
  // Hue 1 and above wraps round to red; negative hues wrap back; NaN reads as 0.
  ExpectColor(Color::HSVToRGB(1, 1, 1), Color::Red());
  // 1.5 wraps to 0.5, which is cyan.
  ExpectColor(Color::HSVToRGB(1.5f, 1, 1), Color(0, 1, 1));
  ExpectColor(Color::HSVToRGB(-1.0f / 6, 1, 1), Color(1, 0, 1));
  ExpectColor(Color::HSVToRGB(std::nanf(""), 1, 1), Color::Red());
  // Saturation and value outside 0..1 are clamped, channels outside 0..1 too.
  ExpectColor(Color::HSVToRGB(0, 2, -1), Color::Black());
  float h, s, v;
  // Clamps to (1, 0, 0) before converting, hence plain red.
  Color::RGBToHSV({2, -1, 0}, h, s, v);
  EXPECT_FLOAT_EQ(h, 0);
  EXPECT_FLOAT_EQ(s, 1);
  EXPECT_FLOAT_EQ(v, 1);
  // Every 8-bit-ish colour survives the round trip.
  for (int r = 0; r <= 255; r += 17) {
    for (int g = 0; g <= 255; g += 51) {
      for (int b = 0; b <= 255; b += 85) {
        const Color c(r / 255.0f, g / 255.0f, b / 255.0f);
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0);
        // Hue stays below 1, because 1 would be a second name for red.
        EXPECT_LT(h, 1);
        ExpectColor(Color::HSVToRGB(h, s, v), c, 1e-5f);
      }
    }
  }
}

TEST(ColorConversion, HexWritesUpperCaseRoundedAndClamped) {
  // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex.
  EXPECT_EQ(Color(1, 0.5f, 0).ToHex(false), "FF8000");
  EXPECT_EQ(Color(0, 177 / 255.0f, 64 / 255.0f, 0.5f).ToHex(true), "00B14080");
  EXPECT_EQ(Color(2, -1, 0.999f, 1).ToHex(true), "FF00FFFF");
  // Eight digits plus the terminator; the returned length leaves the terminator out.
  char buffer[9];
  EXPECT_EQ(Color::Clear().WriteHex(buffer, true), 8);
  EXPECT_STREQ(buffer, "00000000");
}

TEST(ColorConversion, HexParsesSixOrEightDigitsWithOrWithoutHash) {
  struct Case {
    const char* text;
    Color expected;
  };
  const Case valid[] = {
      {"FF8000", {1, 128 / 255.0f, 0, 1}},
      {"#ff8000", {1, 128 / 255.0f, 0, 1}},
      {"00b14080", {0, 177 / 255.0f, 64 / 255.0f, 128 / 255.0f}},
      {"#00B14000", {0, 177 / 255.0f, 64 / 255.0f, 0}},
      {"aBcDeF", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1}},
  };
  for (const Case& c : valid) {
    SCOPED_TRACE(c.text);
    Color parsed = Color::White();
    ASSERT_TRUE(Color::TryParseHex(c.text, parsed));
    ExpectColor(parsed, c.expected);
    // Written back, it reads the same.
    Color again;
    ASSERT_TRUE(Color::TryParseHex(parsed.ToHex(true), again));
    // Exact equality holds because both colours are parsed from the same byte values.
    EXPECT_EQ(again, parsed);
  }
  // Some entries have an acceptable length and fail only on a character: "0xFF8000" is eight long,
  // but x is no hex digit.
  const char* invalid[] = {"",       "#",      "FFF",      "#FFF",    "FF800",  "FF80000", "FF8000FFF",
                           "GG8000", "FF 800", "##FF8000", "FF8000#", "-F8000", "0xFF8000"};
  for (const char* text : invalid) {
    SCOPED_TRACE(text);
    Color untouched(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(Color::TryParseHex(text, untouched));
    EXPECT_EQ(untouched, Color(0.1f, 0.2f, 0.3f, 0.4f));
  }
}
