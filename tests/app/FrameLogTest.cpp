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

TEST(FrameLog, OneRowPerFrameAndTheOverlaysFigures) {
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
  // 50, 80 and 20 fps: the same ring the overlay keeps.
  EXPECT_EQ(log.Samples().AverageFPS(), 50);
  EXPECT_EQ(log.Samples().Zero1PercentFps(), 20);
  EXPECT_EQ(log.Samples().OnePercentFPS(), (20 + 50 + 80) / 10) << "fewer than ten frames: divided by ten";
  std::remove(path.c_str());
}

TEST(FrameLog, FiguresWithoutAFileAndFailuresThatAreReported) {
  app::FrameLog quiet;
  quiet.Add(0, 0.010, 0.010);
  EXPECT_EQ(quiet.Samples().CurrentFPS(), 100);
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
