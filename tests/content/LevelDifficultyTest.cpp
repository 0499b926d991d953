// The difficulty curve's promises: a new player's first levels play at the game's own rates and
// with the authored city, later levels last longer but are harder to get through, a faster wave
// sheds more water, and a bigger one sheds more but outlasts a smaller one (up to a limit) and
// feels obstacles less.
#include <gtest/gtest.h>

#include <iterator>

#include "content/LevelDifficulty.h"
#include "game/Obstacle.h"
#include "game/PlayerController.h"

namespace content {
namespace {

TEST(Difficulty, ANewPlayersFirstLevelKeepsTheDefaultsAndTheFirstNineTheAuthoredCity) {
  const PlayerController wave;
  const Obstacle obstacle;
  EXPECT_FLOAT_EQ(Difficulty::SteadyShrink(0, 100, 10), wave.waveDecreasingRatio);
  EXPECT_FLOAT_EQ(Difficulty::ObstacleShrink(0, 100, 10), obstacle.decreaseSizeMultiplier);
  for (int level = 0; level < 9; ++level) EXPECT_EQ(Difficulty::ExtraHazards(level), 0) << "level " << level + 1;
}

// Later levels last longer in the open but are harder to get through: an obstacle costs a bigger
// multiple of the steady shrink, walls and bridges need a bigger share of the wave, and there are
// more obstacles.
TEST(Difficulty, LaterLevelsLastLongerButBiteHarder) {
  const auto times = [](int level) {
    return Difficulty::ObstacleShrink(level, 400, 30) / Difficulty::SteadyShrink(level, 400, 30);
  };
  for (int level : {1, 10, 59, 200}) {
    SCOPED_TRACE(level);
    EXPECT_LE(Difficulty::SteadyShrink(level, 400, 30), Difficulty::SteadyShrink(level - 1, 400, 30));
    EXPECT_GT(times(level), times(level - 1));
    EXPECT_GE(Difficulty::GateShare(level), Difficulty::GateShare(level - 1));
    EXPECT_LT(Difficulty::GateShare(level), 1.0f) << "a full wave always breaks them";
  }
  EXPECT_GT(Difficulty::GateShare(59), Difficulty::GateShare(0));
  EXPECT_LT(Difficulty::SteadyShrink(30, 400, 30), 0.7f * Difficulty::SteadyShrink(0, 400, 30));
  // More obstacles every ten levels from level 10, up to a most.
  int hazards = 0;
  for (int level = 9; level < 300; level += 10) {
    const int now = Difficulty::ExtraHazards(level);
    EXPECT_GE(now, hazards) << "level " << level + 1;
    hazards = now;
  }
  EXPECT_GT(Difficulty::ExtraHazards(9), 0);
  EXPECT_GT(hazards, Difficulty::ExtraHazards(9));
  EXPECT_EQ(Difficulty::ExtraHazards(100000), hazards) << "a most, not ever more";
}

TEST(Difficulty, AFasterWaveShrinksFaster) {
  for (int level : {0, 59}) {
    EXPECT_GT(Difficulty::SteadyShrink(level, 400, 12), Difficulty::SteadyShrink(level, 400, 10)) << level;
    EXPECT_GT(Difficulty::SteadyShrink(level, 400, 60), Difficulty::SteadyShrink(level, 400, 12)) << level;
  }
}

TEST(Difficulty, ABiggerWaveShrinksFasterLastsLongerUpToALimitAndShrugsOffObstaclesButIsAlwaysHurtByThem) {
  // Each size against the one before it, on the same level: one Size step, then grown waves, then
  // waves past the size that lives longest.
  const float sizes[] = {100, 130, 400, 1000, 3000, 10000};
  for (int level : {0, 59}) {
    for (size_t i = 1; i < std::size(sizes); ++i) {
      SCOPED_TRACE(testing::Message() << "level " << level << " size " << sizes[i]);
      const float shrink = Difficulty::SteadyShrink(level, sizes[i], 30);
      const float smallerShrink = Difficulty::SteadyShrink(level, sizes[i - 1], 30);
      EXPECT_GT(shrink, smallerShrink);
      // Seconds the full wave lasts on the steady shrink alone: a Size step buys time, until a
      // wave bought ever bigger would outlast every level.
      const float lasts = sizes[i] / shrink, smallerLasts = sizes[i - 1] / smallerShrink;
      if (sizes[i] <= 1000) {
        EXPECT_GT(lasts, smallerLasts);
      } else {
        EXPECT_NEAR(lasts, smallerLasts, 1e-3f * lasts);
      }
      // An obstacle costs it a smaller multiple of its steady shrink, but always more than none: a
      // hit never shrinks a wave slower than the open city does.
      const float times = Difficulty::ObstacleShrink(level, sizes[i], 30) / shrink;
      const float smallerTimes = Difficulty::ObstacleShrink(level, sizes[i - 1], 30) / smallerShrink;
      EXPECT_LE(times, smallerTimes);
      EXPECT_GE(times, 2.0f);
    }
  }
}

}  // namespace
}  // namespace content
