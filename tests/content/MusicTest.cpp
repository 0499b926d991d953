#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Music.h"
#include "content/Sounds.h"

namespace {

// Each stem is one loop of the same length, inside full scale, and runs on from its end into its
// start: the step across the seam is no bigger than steps inside the loop, where a note cut off at
// the end would jump.
TEST(MusicTest, StemsAreSeamlessLoopsOfOneLength) {
  const auto& stems = content::Music::Stems();
  ASSERT_EQ(stems.size(), static_cast<size_t>(content::Music::kStemCount));
  const auto length = static_cast<size_t>(std::lround(content::Music::kLoopSeconds * content::Sounds::kRate));
  std::vector<double> rms;
  for (const std::vector<float>& stem : stems) {
    ASSERT_EQ(stem.size(), length);
    float peak = 0, largestStep = 0;
    double sum = 0;
    for (size_t i = 0; i < stem.size(); ++i) {
      peak = std::max(peak, std::abs(stem[i]));
      sum += static_cast<double>(stem[i]) * stem[i];
      if (i > 0) largestStep = std::max(largestStep, std::abs(stem[i] - stem[i - 1]));
    }
    EXPECT_LE(peak, 0.81f);
    EXPECT_LE(std::abs(stem.front() - stem.back()), largestStep);
    rms.push_back(std::sqrt(sum / static_cast<double>(stem.size())));
    EXPECT_GT(rms.back(), 0.02) << "not silent";
  }
  // Play is busier than the title, and rush busier still.
  EXPECT_LT(rms[content::Music::kCalm], rms[content::Music::kDriving]);
  EXPECT_LT(rms[content::Music::kDriving], rms[content::Music::kLifted]);
}

}  // namespace
