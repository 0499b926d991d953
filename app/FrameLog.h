#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace app {

// Frame rates over every frame of a run, in frames per second of wall-clock time.
struct FrameRates {
  double average = 0;          // frames over their summed times
  double onePercentLow = 0;    // the same over the slowest 1% of frames (at least one)
  double zero1PercentLow = 0;  // and over the slowest 0.1%
};

// What each frame of a run really cost: one CSV row per frame (frame number, wall-clock frame time
// in ms, simulated time in s) when a file is given, and the frame rates of the whole run for its
// summary. For those every frame time is kept (8 bytes a frame: a million frames are 8 MB), since
// the lows need the slowest frames of the whole run, not of a recent window; a run that prints no
// summary keeps none, so a long run without one stays in constant memory.
class FrameLog {
 public:
  explicit FrameLog(bool keepRates = true) : keepRates_(keepRates) {}
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  ~FrameLog();

  // Starts the CSV file with its header row. False, with the reason, when it cannot be written.
  bool Open(const std::string& path, std::string* error);
  // One finished frame: its wall-clock duration and the simulated time after it.
  void Add(int64_t frame, double wallSeconds, double simSeconds);
  // Flushes and closes the file; false when a write failed on the way.
  bool Close(std::string* error);

  FrameRates Rates() const;  // zeros when the rates are not kept

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  bool keepRates_;
  std::vector<double> frameSeconds_;
};

}  // namespace app
