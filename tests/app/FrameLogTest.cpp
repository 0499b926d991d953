#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/FrameLog.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FrameLog, OneRowPerFrameAndTheRunsRates) {
  const std::string path = testing::TempDir() + "frame_log_test.csv";
  app::FrameLog log;
  std::string error;
  ASSERT_TRUE(log.Open(path, &error)) << error;
  // Wall-clock times as measured, simulated time as stepped: they differ on purpose.
  log.Add(0, 0.020, 1.0 / 60);
  log.Add(1, 0.0125, 2.0 / 60);
  log.Add(2, 0.050, 3.0 / 60);
  ASSERT_TRUE(log.Close(&error)) << error;
  EXPECT_EQ(ReadAll(path),
            "frame,wallMs,simSeconds\n"
            "0,20.0000,0.016667\n"
            "1,12.5000,0.033333\n"
            "2,50.0000,0.050000\n");
  // Three frames in 82.5 ms; the slowest 1% and 0.1% of three frames is the one of 50 ms.
  const app::FrameRates rates = log.Rates();
  EXPECT_DOUBLE_EQ(rates.average, 3 / 0.0825);
  EXPECT_DOUBLE_EQ(rates.onePercentLow, 20);
  EXPECT_DOUBLE_EQ(rates.zero1PercentLow, 20);
  std::remove(path.c_str());
}

TEST(FrameLog, RatesCountEveryFrameOfTheRun) {
  // Ten slow frames at the start, then 2000 of 10 microseconds: a window of the last thousand
  // frames would forget the slow ones, and a 16-bit rate would cap the fast ones at 32767.
  app::FrameLog log;
  for (int i = 0; i < 10; ++i) log.Add(i, 0.1, 0);
  for (int i = 0; i < 2000; ++i) log.Add(10 + i, 1e-5, 0);
  const app::FrameRates rates = log.Rates();
  EXPECT_NEAR(rates.average, 2010 / (10 * 0.1 + 2000 * 1e-5), 1e-6);
  // 1% of 2010 frames, rounded up: the 10 slow ones and 11 fast ones.
  EXPECT_NEAR(rates.onePercentLow, 21 / (10 * 0.1 + 11 * 1e-5), 1e-6);
  EXPECT_NEAR(rates.zero1PercentLow, 10, 1e-9) << "three frames, all slow";

  app::FrameLog fast;
  for (int i = 0; i < 500; ++i) fast.Add(i, 1e-5, 0);
  EXPECT_NEAR(fast.Rates().average, 1e5, 1e-3);
  EXPECT_NEAR(fast.Rates().zero1PercentLow, 1e5, 1e-3);
  EXPECT_EQ(app::FrameLog().Rates().average, 0) << "no frames, no rate";
  app::FrameLog unkept(false);
  unkept.Add(0, 0.01, 0);
  EXPECT_EQ(unkept.Rates().average, 0) << "a run without a summary keeps no frame times";
}

TEST(FrameLog, FiguresWithoutAFileAndFailuresThatAreReported) {
  app::FrameLog quiet;
  quiet.Add(0, 0.010, 0.010);
  EXPECT_DOUBLE_EQ(quiet.Rates().average, 100);
  std::string error;
  EXPECT_TRUE(quiet.Close(&error));

  app::FrameLog missing;
  EXPECT_FALSE(missing.Open("/nonexistent-folder/frames.csv", &error));
  EXPECT_NE(error.find("/nonexistent-folder/frames.csv"), std::string::npos) << error;

  // A full disk: the rows are lost, and closing says so instead of reporting success.
  app::FrameLog full;
  ASSERT_TRUE(full.Open("/dev/full", &error)) << error;
  for (int i = 0; i < 2000; ++i) full.Add(i, 0.016, i / 60.0);
  error.clear();
  EXPECT_FALSE(full.Close(&error));
  EXPECT_NE(error.find("incomplete"), std::string::npos) << error;
}

}  // namespace
