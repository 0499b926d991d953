/*
 * Checks the frame rate statistics of the performance display over a ring of the last 1024 frames.
 * Frame times go in through AddFrame, which turns them into whole rates, and the current, average
 * and low readings come out. The expected numbers are run against both ways of keeping the rates
 * sorted, and a random run then compares the two ways directly after each frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "console/performance/Performance_FpsSamples.h"

namespace {

using Mode = Performance_FpsSamples::SortMode;

struct Readings {
  int current, average, zero1, one;
};
Readings Read(const Performance_FpsSamples& s) {
  return {s.CurrentFPS(), s.AverageFPS(), s.Zero1PercentFps(), s.OnePercentFPS()};
}

class FpsSamples : public testing::TestWithParam<Mode> {
 protected:
  FpsSamples() { samples.SetSortMode(GetParam()); }
  // A failed assertion ends only this helper; the calling test goes on.
  void Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(samples.AddFrame(seconds));
  }
  Performance_FpsSamples samples;
};

TEST_P(FpsSamples, FirstFramesDivideTheOnePercentLowByTen) {
  Frames(1, 1.0f / 60);
  const Readings r = Read(samples);
  EXPECT_EQ(r.current, 60);
  EXPECT_EQ(r.average, 60);
  EXPECT_EQ(r.zero1, 60);
  // The sum of the lowest rates, up to ten of them, is divided by a fixed ten: one frame gives 60
  // / 10 = 6, nine give 540 / 10 = 54.
  EXPECT_EQ(r.one, 6);
  Frames(8, 1.0f / 60);
  EXPECT_EQ(samples.OnePercentFPS(), 54);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(samples.OnePercentFPS(), 60) << "from the tenth frame on";
}

TEST_P(FpsSamples, FullRingWithOneSlowFrame) {
  Frames(600, 1.0f / 60);
  Frames(1, 1.0f / 20);
  Frames(423, 1.0f / 60);
  ASSERT_EQ(samples.Count(), 1024);
  const Readings r = Read(samples);
  EXPECT_EQ(r.zero1, 20);
  EXPECT_EQ(r.one, (20 + 9 * 60) / 10);
  // (1023 * 60 + 20) / 1024 is about 59.96, and the fraction is cut off.
  EXPECT_EQ(r.average, 59);
  // 1024 more frames push the slow one out of the ring.
  Frames(1024, 1.0f / 60);
  EXPECT_EQ(Read(samples).zero1, 60);
  EXPECT_EQ(Read(samples).average, 60);
}

TEST_P(FpsSamples, FramesWithNoTimeAreSkippedAndFastOnesSaturate) {
  Frames(3, 1.0f / 50);
  // NaN needs its own case, because a plain "less than or equal to zero" test is false for it.
  for (float none : {0.0f, -0.01f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(samples.AddFrame(none));
    EXPECT_EQ(samples.Count(), 3);
    EXPECT_EQ(samples.CurrentFPS(), 50);
  }
  // 1 µs would be a rate of a million: the 16-bit reading holds at its top.
  Frames(1024, 1.0e-6f);
  EXPECT_EQ(samples.CurrentFPS(), 32767);
  EXPECT_EQ(samples.AverageFPS(), 32767) << "the sum of a full ring of top rates fits";
  EXPECT_EQ(samples.Zero1PercentFps(), 32767);
  EXPECT_EQ(samples.OnePercentFPS(), 32767);
}

INSTANTIATE_TEST_SUITE_P(SortModes, FpsSamples, testing::Values(Mode::Incremental, Mode::FullSort));

TEST(FpsSamplesSort, KeepingTheSortedCopyUpToDateReadsLikeSortingEveryFrame) {
  Performance_FpsSamples incremental, sorted;
  incremental.SetSortMode(Mode::Incremental);
  sorted.SetSortMode(Mode::FullSort);
  // A fixed seed repeats the same sequence, so a failing frame number can be reached again.
  std::mt19937 random(7);
  // Frame times from 2 ms to 200 ms, with runs of equal rates so duplicates are common.
  std::uniform_int_distribution<int> rate(5, 500);
  std::uniform_int_distribution<int> run(1, 6);
  // The inner loop advances the frame count, and its own check stops a run at 5000. That fills the
  // ring more than four times, so removing old rates is tested as well as inserting.
  for (int frame = 0; frame < 5000;) {
    const float seconds = 1.0f / static_cast<float>(rate(random));
    for (int k = run(random); k > 0 && frame < 5000; --k, ++frame) {
      incremental.AddFrame(seconds);
      sorted.AddFrame(seconds);
      ASSERT_EQ(incremental.Sorted(), sorted.Sorted()) << "frame " << frame;
      const Readings a = Read(incremental), b = Read(sorted);
      ASSERT_EQ(a.average, b.average);
      ASSERT_EQ(a.one, b.one);
      ASSERT_EQ(a.zero1, b.zero1);
    }
  }
}

// Rounding halves upward would turn 0.5 into 1; to even, it becomes 0.
TEST(FpsSamplesRate, RoundsHalvesToEven) {
  EXPECT_EQ(Performance_FpsSamples::RateOf(1.0f / 60), 60);
  // An exact half needs a frame time whose inverse is exact: 2 s is a rate of 0.5.
  EXPECT_EQ(Performance_FpsSamples::RateOf(2.0f), 0) << "0.5 rounds to 0";
  EXPECT_EQ(Performance_FpsSamples::RateOf(0.25f), 4);
}

}  // namespace
