/*
 * Checks how app::ParseOptions turns a list of arguments, given without a program name, into an
 * options record and an error text. An empty error means success, and a rejected command line must
 * yield a message that names the offending flag. The accepted limits tested last sit right beside
 * the rejected values in the table of bad command lines.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, ParsesEveryFlag) {
  const auto r =
      app::ParseOptions({"--headless",  "--autoplay", "--seconds",    "2.5",   "--levels",  "3",
                         "--fixed-dt",  "0.02",       "--seed",       "7",     "--size",    "270x480",
                         "--data-dir",  "/tmp/x",     "--screenshot", "a.png", "--summary", "--print-settings",
                         "--frame-log", "f.csv"});
  // Stops the test on a parse error, before the optional values below are dereferenced.
  ASSERT_EQ(r.error, "");
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless && o.autoplay && o.summary && o.printSettings);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.levels, 3);
  EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(o.width, 270);
  EXPECT_EQ(o.height, 480);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.frameLog, "f.csv");
}

TEST(Options, BadCommandLinesNameTheFlag) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--seconds"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "2s"}, "--seconds"},
      {{"--levels", "0"}, "--levels"},
      {{"--seed", "x"}, "--seed"},
      {{"--size", "540"}, "--size"},
      {{"--size", "0x10"}, "--size"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--frame-log"}, "--frame-log"},
      {{"--frame-log", ""}, "--frame-log"},
      // Bounds that keep a run finite and its memory sane.
      {{"--fixed-dt", "1e-300"}, "--fixed-dt"},
      {{"--fixed-dt", "1e-7"}, "--fixed-dt"},
      {{"--fixed-dt", "0.00009"}, "--fixed-dt"},
      {{"--fixed-dt", "1.5"}, "--fixed-dt"},
      {{"--size", "16385x960"}, "--size"},
      {{"--size", "540x16385"}, "--size"},
  };
  for (const auto& [args, flag] : cases) {
    const auto r = app::ParseOptions(args);
    // An empty error contains no flag name, so a bad command line that gets accepted fails here
    // too.
    EXPECT_NE(r.error.find(flag), std::string::npos) << args[0] << ": '" << r.error << "'";
  }
}

TEST(Options, StepAndSizeLimitsAreInclusive) {
  // 0.0001 and 1 are the end points themselves; 0.00009 and 1.5 are refused above.
  for (const char* dt : {"0.0001", "1", "0.016666"}) {
    const auto r = app::ParseOptions({"--fixed-dt", dt});
    EXPECT_TRUE(r.error.empty()) << dt << ": " << r.error;
  }
  // 16384 passes as a width, while 16385 is refused for either dimension.
  const auto r = app::ParseOptions({"--size", "16384x16"});
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.options.width, 16384);
}

}  // namespace
