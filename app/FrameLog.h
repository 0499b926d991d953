#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/performance/Performance_FpsSamples.h"

namespace app {

// What each frame of a run really cost: one CSV row per frame (frame number, wall-clock frame time
// in ms, simulated time in s) when a file is given, and the frame-rate figures the performance
// overlay shows (average, 1% and 0.1% lows over the last 1024 frames), for the run's summary.
class FrameLog {
 public:
  FrameLog() = default;
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  ~FrameLog();

  // Starts the CSV file with its header row. False, with the reason, when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  // One finished frame: its wall-clock duration and the simulated time after it.
  void Add(int64_t frame, double wallSeconds, double simSeconds);
  // Flushes and closes the file; false when a write failed on the way.
  bool Close(std::string* error);

  const Performance_FpsSamples& Samples() const { return samples_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  Performance_FpsSamples samples_;
};

}  // namespace app
