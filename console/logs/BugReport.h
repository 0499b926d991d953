#pragma once

#include <string>

// A bug report: one new folder "<data folder>/bugreports/report-<date>-<time>" holding
//   screenshot.png  the last drawn frame (left out, and said so, when the run does not render)
//   log.txt         every log entry the history holds, with the exact counts of the whole run
//   device.txt      the device and graphics information (no identifier, no host name)
//   settings.json   the settings store as one JSON object
//   run.json        the run's seed, flags, frame, scene and times
//   input.txt       the run's input recording so far (replay it with --replay)
// The folder name is made here from the clock, never from outside input. Nothing is written
// through a link: a link in place of bugreports/ or of a report folder fails the report. The home
// folder in the log, the flags and the input is written as "~".
class BugReport {
 public:
  // What a report holds, said in the log before one is written.
  static constexpr const char* kContents =
      "Writing a bug report: a screenshot, this run's log, the device and graphics information (no host "
      "name or device identifier), the settings, the run's seed and flags, and its input so far; the home "
      "folder is written as ~";
  // Writes a report under `dataFolder`; on success `folder` is its path and the log says so.
  static bool Write(const std::string& dataFolder, std::string* folder, std::string* error);
  // `text` with every path of the home folder ($HOME) starting with "~" instead.
  static std::string WithoutHomeFolder(std::string text);
};
