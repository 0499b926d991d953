#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/QueryFlags.h"

namespace {

using Flags = std::vector<std::string>;

TEST(QueryFlagsTest, KeysBecomeTheFlagsAPageTakes) {
  struct Case {
    const char* query;
    Flags flags;
    Flags ignored;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"?", {}, {}},
      {"?autoplay&levels=1&seed=7&summary", {"--autoplay", "--levels", "1", "--seed", "7", "--summary"}, {}},
      {"autoplay=1&summary=true", {"--autoplay", "--summary"}, {}},
      {"?autoplay=0&summary=false", {}, {}},
      {"?seconds=2.5&&seed=%37", {"--seconds", "2.5", "--seed", "7"}, {}},
      // A valued key with no value passes an empty one for the flag's check to turn down.
      {"?levels&seed=3", {"--levels", "", "--seed", "3"}, {}},
      // Flags of the executable that a page has no use for, and unknown keys, are left out.
      {"?data-dir=/etc&headless&replay=x&utm_source=mail&autoplay", {"--autoplay"}, {"data-dir", "headless", "replay", "utm_source"}},
      {"?%zz=1&seed=1%2", {"--seed", "1%2"}, {"%zz"}},
  };
  for (const Case& c : cases) {
    Flags ignored;
    EXPECT_EQ(app::FlagsFromQuery(c.query, &ignored), c.flags) << c.query;
    EXPECT_EQ(ignored, c.ignored) << c.query;
  }
}

TEST(QueryFlagsTest, ValuesAreCheckedAsOnTheCommandLine) {
  const app::ParseResult good = app::ParseOptions(app::FlagsFromQuery("?autoplay&levels=2&seed=7&summary", nullptr));
  ASSERT_TRUE(good.error.empty()) << good.error;
  EXPECT_TRUE(good.options.autoplay);
  EXPECT_TRUE(good.options.summary);
  EXPECT_EQ(good.options.levels, 2);
  EXPECT_EQ(good.options.seed, 7u);
  for (const char* bad : {"?levels=0", "?levels", "?seed=-1", "?seconds=abc", "?levels=1%3B--data-dir"}) {
    EXPECT_FALSE(app::ParseOptions(app::FlagsFromQuery(bad, nullptr)).error.empty()) << bad;
  }
}

}  // namespace
