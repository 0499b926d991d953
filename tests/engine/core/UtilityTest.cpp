/*
 * Checks three static helpers: text formatting with numbered placeholders, seeded random draws,
 * and the table of resources looked up by path. The generator and the table are shared by the
 * whole process, so each test first puts the one it uses into a known state.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

TEST(FormatText, PositionalArgumentsAndBraces) {
  struct Case {
    std::string got, want;
  };
  // Arguments are picked by number, so {1}{0}{1} with 1 and 2 gives 212. Doubled braces come out
  // as single ones, and a number with no argument stays as written.
  const Case cases[] = {
      {engine::FormatText("Unsupported debug item type {0} for field \"{1}\". Skipping.", "Foo", "bar"),
       "Unsupported debug item type Foo for field \"bar\". Skipping."},
      {engine::FormatText("{0}_{1}", std::string("Coin"), 3), "Coin_3"},
      {engine::FormatText("{1}{0}{1}", 1, 2), "212"},
      {engine::FormatText("{{0}} {0}", 5), "{0} 5"},
      {engine::FormatText("{2} stays", 1), "{2} stays"},
      {engine::FormatText("{0}", 0.5f), "0.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Random, IsReproducibleAndInRange) {
  engine::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(engine::Random::Range(0, 3));
  engine::Random::InitState(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::Range(0, 3), first[static_cast<size_t>(i)]);
  EXPECT_TRUE(std::count(first.begin(), first.end(), 2) > 0);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 0 && v < 3; }));
  // An empty range gives its lower bound; otherwise the upper bound is left out, as the check for
  // v < 3 shows.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) EXPECT_LE(glm::length(engine::Random::InsideUnitSphere()), 1.0f);
}

TEST(Resources, LoadByPathAndAllUnderAFolder) {
  struct Asset : engine::Object {};
  engine::Resources::Clear();
  engine::Resources::Register("Tovi Console/ToviConsoleSettings", std::make_shared<Asset>());
  engine::Resources::Register("Tovi Console/Other", std::make_shared<Asset>());
  // Begins with the same letters as the folder but lies outside it: a plain prefix match would
  // count 3 below, not 2.
  engine::Resources::Register("Tovi ConsoleX/Elsewhere", std::make_shared<Asset>());
  EXPECT_NE(engine::Resources::Load<Asset>("Tovi Console/ToviConsoleSettings"), nullptr);
  EXPECT_EQ(engine::Resources::Load<Asset>("missing"), nullptr);
  EXPECT_EQ(engine::Resources::LoadAll<Asset>("Tovi Console").size(), 2u);
  EXPECT_EQ(engine::Resources::LoadAll<Asset>("").size(), 3u);
  engine::Resources::Clear();
}

}  // namespace
