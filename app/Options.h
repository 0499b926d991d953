#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/AutoplayStyle.h"

namespace app {

// The command line of tidebreak.
struct Options {
  bool headless = false;
  bool autoplay = false;
  content::AutoplayStyle autoplayStyle = content::AutoplayStyle::Best;
  std::optional<double> seconds;  // stop after this much game time
  std::optional<int> levels;      // stop after this many finished levels
  std::optional<double> fixedDt;  // step every frame by this (headless default 1/60)
  std::optional<uint64_t> seed;
  int width = 540, height = 960;
  std::string dataDir;  // empty: the platform's data folder
  std::string screenshot;
  bool summary = false;
  bool printSettings = false;
  bool help = false;
  std::string record;                    // write this run's input recording here
  std::string replay;                    // play this input recording back (its seed and frame times)
  std::string frameLog;                  // one CSV row per frame: number, wall-clock ms, simulated seconds
  std::optional<int> remoteConsole;      // serve the remote console on this port
  std::string remoteConsoleBind = "127.0.0.1";
  std::vector<std::string> commandLine;  // the flags as given, kept in recordings and bug reports
};

// The step a fixed-step run may take.
inline constexpr double kMinFixedDt = 1e-4;
inline constexpr double kMaxFixedDt = 1.0;

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
