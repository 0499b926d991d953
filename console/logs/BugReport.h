#pragma once

#include <string>

// A bug report: one new folder "<data folder>/bugreports/report-<date>-<time>" holding
//   screenshot.png  the last drawn frame (left out, and said so, when the run does not render)
//   log.txt         every log entry the history holds, with the exact counts of the whole run
//   device.txt      the device and graphics information
//   settings.json   the settings store as one JSON object
//   run.json        the run's seed, flags, frame, scene and times
//   input.txt       the run's input recording so far (replay it with --replay)
// The folder name is made here from the clock, never from outside input.
class BugReport {
 public:
  // Writes a report under `dataFolder`; on success `folder` is its path and the log says so.
  static bool Write(const std::string& dataFolder, std::string* folder, std::string* error);
};
