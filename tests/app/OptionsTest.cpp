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
      // A value that is the next flag is a missing value, not a file named after it.
      {{"--record", "--seconds", "1"}, "--record"},
      {{"--screenshot", "--headless"}, "--screenshot"},
      {{"--data-dir", "-h"}, "--data-dir"},
      {{"--seconds", "--levels", "2"}, "--seconds"},
      // Numbers are decimal and take the whole text.
      {{"--seconds", "0x10"}, "--seconds"},
      {{"--seconds", " 5"}, "--seconds"},
      {{"--seconds", "+5"}, "--seconds"},
      {{"--seconds", "5 "}, "--seconds"},
      {{"--levels", "+5"}, "--levels"},
      {{"--levels", "0x10"}, "--levels"},
      {{"--seed", " 5"}, "--seed"},
      {{"--fixed-dt", "+0.02"}, "--fixed-dt"},
      {{"--size", "+540x960"}, "--size"},
      // A replay's recording fixes the seed, the frame times and the input.
      {{"--replay", "r.input", "--seed", "3"}, "--seed"},
      {{"--autoplay", "--replay", "r.input"}, "--autoplay"},
      {{"--replay", "r.input", "--autoplay-style", "idle"}, "--autoplay-style"},
      {{"--replay", "r.input", "--fixed-dt", "0.02"}, "--fixed-dt"},
      // Nothing would play these levels, so the run would never end.
      {{"--headless", "--levels", "1"}, "--levels"},
      {{"--autoplay-style", "clever"}, "--autoplay-style"},
  };
  for (const auto& [args, flag] : cases) {
    const auto r = app::ParseOptions(args);
    EXPECT_NE(r.error.find(flag), std::string::npos) << args[0] << ": '" << r.error << "'";
  }
}

TEST(Options, CombinationsThatCanRun) {
  const std::vector<std::vector<std::string>> good = {
      {"--headless", "--levels", "1", "--autoplay"},
      {"--headless", "--levels", "1", "--seconds", "30"},
      {"--headless", "--levels", "1", "--replay", "r.input"},
      {"--replay", "r.input", "--seconds", "3", "--levels", "2", "--summary"},
      {"--levels", "1"},  // a window: the player plays
      {"--seconds", "1e2", "--fixed-dt", "0.5", "--seed", "0"},
  };
  for (const auto& args : good) {
    const auto r = app::ParseOptions(args);
    EXPECT_EQ(r.error, "") << args[0] << " " << args[1];
  }
  EXPECT_EQ(*app::ParseOptions({"--seconds", "1e2"}).options.seconds, 100);
}

TEST(Options, AutoplayStyles) {
  EXPECT_EQ(app::ParseOptions({"--autoplay"}).options.autoplayStyle, content::AutoplayStyle::Best);
  const std::pair<const char*, content::AutoplayStyle> styles[] = {{"best", content::AutoplayStyle::Best},
                                                                   {"idle", content::AutoplayStyle::Idle},
                                                                   {"random", content::AutoplayStyle::Random}};
  for (const auto& [name, style] : styles) {
    const auto r = app::ParseOptions({"--headless", "--levels", "2", "--autoplay-style", name});
    ASSERT_EQ(r.error, "") << name;
    EXPECT_EQ(r.options.autoplayStyle, style) << name;
    EXPECT_TRUE(r.options.autoplay) << "a style starts the driver";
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

TEST(Options, RemoteConsolePortIsOptionalAndTheBindAddressIsIPv4) {
  const struct {
    std::vector<std::string> args;
    int port;          // 0: no remote console
    const char* bind;  // nullptr: an error naming the flag
  } cases[] = {
      {{"--remote-console"}, 7760, "127.0.0.1"},
      {{"--remote-console", "8080"}, 8080, "127.0.0.1"},
      {{"--remote-console", "--headless"}, 7760, "127.0.0.1"},
      {{"--remote-console-bind", "0.0.0.0", "--remote-console"}, 7760, "0.0.0.0"},
      {{"--remote-console", "0"}, 0, nullptr},
      {{"--remote-console", "65536"}, 0, nullptr},
      {{"--remote-console", "x"}, 0, nullptr},
      {{"--remote-console-bind", "localhost"}, 0, nullptr},
      {{"--remote-console-bind", "1.2.3"}, 0, nullptr},
      {{"--remote-console-bind"}, 0, nullptr},
  };
  for (const auto& c : cases) {
    const auto r = app::ParseOptions(c.args);
    if (!c.bind) {
      EXPECT_NE(r.error.find(c.args[0]), std::string::npos) << c.args.back() << ": '" << r.error << "'";
      continue;
    }
    ASSERT_EQ(r.error, "") << c.args.back();
    EXPECT_EQ(r.options.remoteConsole.value_or(0), c.port);
    EXPECT_EQ(r.options.remoteConsoleBind, c.bind);
  }
}

}  // namespace
