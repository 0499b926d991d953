/*
 * Writes two bug reports in a row from a prepared process state and reads the files back. The log
 * history, the settings and the input recorder are filled first, because the report gathers from
 * them and receives only the data folder and two output strings. The second report proves that
 * folders do not collide and that the log keeps growing between reports. A last call with an
 * unusable folder checks the error path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "console/logs/BugReport.h"
#include "data/TempSettings.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/input/InputRecording.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing report file fails in the text
// searches or the JSON parse that follow.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BugReportTest, WritesOneNewFolderWithTheLogSettingsDeviceRunAndInput) {
  engine::Log::SetEcho(false);
  engine::LogHistory::ResetForTesting();
  TempSettings settings;
  engine::Settings::SetInt("MoneyAmount", 120);
  // The quotes inside the value test that settings.json escapes them, since the file is parsed as
  // JSON below.
  engine::Settings::SetString("Note", "a \"quoted\" text");
  engine::InputRecorder recorder(42, {"--seed", "42", "--autoplay"});
  recorder.BeginFrame(0, 0.02);
  engine::Log::Warning("pool capacity reached");

  // The process id keeps test runs going on at the same time out of each other's folder; leftovers
  // under a reused id are removed first.
  const fs::path data = fs::temp_directory_path() / ("tidebreak-report-" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::string first, second, error;
  ASSERT_TRUE(BugReport::Write(data.string(), &first, &error)) << error;
  ASSERT_TRUE(BugReport::Write(data.string(), &second, &error)) << error;
  EXPECT_NE(first, second) << "a second report in the same second gets its own folder";
  EXPECT_EQ(fs::path(first).parent_path(), data / "bugreports");

  const fs::path dir(first);
  EXPECT_NE(Read(dir / "log.txt").find("warning: pool capacity reached"), std::string::npos);
  const auto stored = nlohmann::json::parse(Read(dir / "settings.json"));
  EXPECT_EQ(stored["MoneyAmount"], 120);
  EXPECT_EQ(stored["Note"], "a \"quoted\" text");
  const auto run = nlohmann::json::parse(Read(dir / "run.json"));
  EXPECT_EQ(run["seed"], 42);
  EXPECT_EQ(run["flags"], nlohmann::json({"--seed", "42", "--autoplay"}));
  EXPECT_EQ(run["screenshot"], "none: this run does not render");
  EXPECT_FALSE(fs::exists(dir / "screenshot.png"));
  engine::InputRecording replayable;
  EXPECT_TRUE(engine::InputRecording::Parse(Read(dir / "input.txt"), replayable, &error)) << error;
  EXPECT_EQ(replayable.seed, 42u);
  const std::string device = Read(dir / "device.txt");
  EXPECT_NE(device.find("Model : "), std::string::npos);
  EXPECT_EQ(device.find("ID : "), std::string::npos) << "the device's identifier stays out of reports";
  EXPECT_NE(Read(fs::path(second) / "log.txt").find("Bug report written to " + first), std::string::npos)
      << "the second report holds the first one's line";

  // An unusable data folder is a clear failure, not a crash.
  std::ofstream(data / "file") << "x";
  // The path names a regular file, so no report folder can be created below it.
  EXPECT_FALSE(BugReport::Write((data / "file").string(), &first, &error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(data);
  engine::Log::SetEcho(true);
}

}  // namespace
