#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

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

// A fresh data folder under the temp dir, removed at the end.
struct DataFolder {
  DataFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / ("tidebreak-report-" + std::string(info->name()) + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~DataFolder() { fs::remove_all(path); }
  fs::path path;
};

TEST(BugReportTest, NothingIsWrittenThroughALink) {
  engine::Log::SetEcho(false);
  TempSettings settings;
  DataFolder data;
  const fs::path outside = data.path / "outside";
  fs::create_directory(outside);

  // Links planted under the names the next seconds would give are passed over, never entered.
  fs::create_directory(data.path / "bugreports");
  for (std::time_t t = std::time(nullptr) - 1; t <= std::time(nullptr) + 3; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::create_directory_symlink(outside, data.path / "bugreports" / (std::string("report-") + stamp));
  }
  std::string folder, error;
  ASSERT_TRUE(BugReport::Write(data.path.string(), &folder, &error)) << error;
  EXPECT_FALSE(fs::is_symlink(folder)) << folder;
  EXPECT_TRUE(fs::exists(fs::path(folder) / "log.txt"));
  EXPECT_TRUE(fs::is_empty(outside)) << "the report went into a planted link";

  // A bugreports folder that is a link fails the report, with a message that says so.
  fs::rename(data.path / "bugreports", data.path / "old");
  fs::create_directory_symlink(outside, data.path / "bugreports");
  EXPECT_FALSE(BugReport::Write(data.path.string(), &folder, &error));
  EXPECT_NE(error.find("link"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(outside)) << "the report went through a linked bugreports folder";
  engine::Log::SetEcho(true);
}

// What a report carries stays the player's business: the home folder is "~" in the flags, the
// input and the log, and the host name is left out. The log says what a report holds before it
// is written.
TEST(BugReportTest, AReportKeepsTheHomeFolderAndHostNameOut) {
  engine::Log::SetEcho(false);
  engine::LogHistory::ResetForTesting();
  TempSettings settings;
  DataFolder data;
  const char* savedHome = std::getenv("HOME");
  const std::string keepHome = savedHome != nullptr ? savedHome : "";
  const std::string home = "/home/tb-player";
  setenv("HOME", home.c_str(), 1);
  engine::InputRecorder recorder(7, {"--data-dir", home + "/games/tb", "--record", home + "/r.txt"});
  recorder.BeginFrame(0, 0.02);
  engine::Log::Warning("cannot read " + home + "/.local/share/tidebreak/x and " + home + "bob/y");
  std::string folder, error;
  const bool written = BugReport::Write(data.path.string(), &folder, &error);
  setenv("HOME", keepHome.c_str(), 1);
  ASSERT_TRUE(written) << error;

  const fs::path dir(folder);
  const auto run = nlohmann::json::parse(Read(dir / "run.json"));
  EXPECT_EQ(run["flags"], nlohmann::json({"--data-dir", "~/games/tb", "--record", "~/r.txt"}));
  EXPECT_EQ(Read(dir / "input.txt").find(home + "/"), std::string::npos) << Read(dir / "input.txt");
  const std::string log = Read(dir / "log.txt");
  EXPECT_NE(log.find("cannot read ~/.local/share/tidebreak/x and " + home + "bob/y"), std::string::npos)
      << "only the home folder itself becomes ~: " << log;
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string device = Read(dir / "device.txt");
  EXPECT_EQ(device.find("Name : "), std::string::npos) << device;
  if (std::string(host).size() > 3) {
    EXPECT_EQ(device.find(host), std::string::npos) << device;
  }
  const size_t said = log.find("Writing a bug report: ");
  ASSERT_NE(said, std::string::npos) << log;
  EXPECT_NE(log.find("no host name", said), std::string::npos);
  engine::Log::SetEcho(true);
}

}  // namespace
