// The game end to end: the real executable plays headless under autoplay, and what it leaves in
// the data folder (settings, analytics) is read back the way a next launch would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LevelTemplates.h"
#include "engine/core/Application.h"
#include "engine/storage/SmallFilesystem.h"
#include "engine/storage/SettingsStore.h"
#include "services/ToviBridge.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
  int exitCode = -1;
  std::string output;
  json last;  // the last line, when it is JSON
};

// Runs tidebreak with `args` (fixed by the test, never outside input) and keeps its standard output
// (and its error output with `withErrors`).
// A run that hangs (a save file that blocks its open) ends after five minutes as a failure instead
// of stalling the suite.
RunResult Tidebreak(const std::vector<std::string>& args, bool withErrors = false) {
  std::string command = std::string("timeout 300 ") + TIDEBREAK_EXE;
  for (const std::string& a : args) command += " '" + a + "'";
  command += withErrors ? " 2>&1" : " 2>/dev/null";
  RunResult run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::string line = run.output;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  line = line.substr(line.find_last_of('\n') == std::string::npos ? 0 : line.find_last_of('\n') + 1);
  run.last = json::parse(line, nullptr, false);
  return run;
}

class GameRun : public testing::Test {
 protected:
  GameRun() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("tidebreak-game-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  ~GameRun() override { fs::remove_all(dir_); }

  std::string Data(const std::string& name = "data") const { return (dir_ / name).string(); }

  RunResult Play(int levels, int seed, const std::string& data) {
    return Tidebreak({"--headless", "--autoplay", "--seed", std::to_string(seed), "--levels", std::to_string(levels),
                      "--seconds", "600", "--summary", "--data-dir", data});
  }

  json Settings(const std::string& data) {
    const RunResult r = Tidebreak({"--print-settings", "--data-dir", data});
    EXPECT_EQ(r.exitCode, 0);
    return r.last;
  }

  std::vector<ProgressionEvent> Analytics(const std::string& data) {
    engine::Application::SetPersistentDataPath(data);
    ToviBridge bridge;
    return bridge.StoredProgressionEvents();
  }

  fs::path dir_;
};

// Everything but the wall clock: the figures a seed and the flags decide.
json WithoutTimings(json summary) {
  for (const char* key : {"wallSeconds", "fpsAvg", "fps1Low", "fps01Low"}) summary.erase(key);
  return summary;
}

TEST_F(GameRun, AnAutoplayedLevelEndsCreditsItsCoinsAndAdvancesTheLevel) {
  const RunResult run = Play(1, 7, Data());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.last.is_object()) << run.output;
  EXPECT_EQ(run.last["levels"], 1) << "the level ended by itself before the time limit";
  const int coins = run.last["coins"];
  EXPECT_GT(coins, 0) << "the driver steered into buildings";
  EXPECT_GT(run.last["distance"].get<double>(), 50.0);
  EXPECT_GT(run.last["maxCombo"].get<int>(), 0);
  EXPECT_LT(run.last["simSeconds"].get<double>(), 600.0);

  const json settings = Settings(Data());
  // A first launch starts with 10; nothing is affordable before the first level ends.
  EXPECT_EQ(settings["MoneyAmount"], 10 + coins);
  EXPECT_EQ(run.last["money"], settings["MoneyAmount"]);
  EXPECT_EQ(settings["CurrentLevel"], 1);

  const std::vector<ProgressionEvent> events = Analytics(Data());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events[0].progression, "1");
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
  EXPECT_EQ(events[1].progression, "1") << "Complete names the level just played";
}

// A player late in the game: far into the levels, with the upgrades a player has by then and
// no money left to buy more, so the level is played with exactly these.
void SaveLatePlayer(const std::string& data, int level, const json& steps) {
  fs::create_directories(data);
  std::string error;
  auto store = engine::SettingsStore::Open(data + "/settings.db", &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(store->SetInt("FirstEverSet", 1));
  EXPECT_TRUE(store->SetInt("CurrentLevel", level));
  EXPECT_TRUE(store->SetInt("MoneyAmount", 0));
  EXPECT_TRUE(store->SetString("DB_System.Int32_List", steps.dump()));
}

// Bigger waves used to win back more than they lost, and late levels ran for minutes, then for
// ever. A late level with late upgrades ends by itself, in about a minute of play.
TEST_F(GameRun, ALateLevelWithLateUpgradesEndsByItself) {
  const struct {
    int level;
    json steps;
  } players[] = {
      {59, {{"SizeStep", 28}, {"SpeedStep", 22}, {"CoinStep", 13}}},  // a little more than autoplay has
      {99, {{"SizeStep", 80}, {"SpeedStep", 0}, {"CoinStep", 0}}},    // everything into Size
  };
  for (const auto& player : players) {
    const std::string data = Data("level" + std::to_string(player.level));
    SaveLatePlayer(data, player.level, player.steps);
    const RunResult run = Tidebreak({"--headless", "--autoplay", "--seed", "3", "--levels", "1", "--seconds", "600",
                                     "--summary", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.last.is_object()) << run.output;
    EXPECT_EQ(run.last["levels"], 1) << "level " << player.level + 1 << " did not end: " << run.last;
    EXPECT_LT(run.last["simSeconds"].get<double>(), 150.0) << "level " << player.level + 1;
    EXPECT_EQ(Settings(data)["CurrentLevel"], player.level + 1);
  }
}

// Each kind of zone's first level, played headless by the driver to its end with the upgrades a
// player has by then: the level ends by itself, pays, has its rush, and the next level is saved.
TEST_F(GameRun, EachThemesFirstLevelPlaysToItsEnd) {
  for (int k = 0; k < content::kZoneKindCount; ++k) {
    const auto kind = static_cast<content::ZoneKind>(k);
    int level = 0;
    while (content::LevelTemplates::kDesigns[level].zones[0] != kind) ++level;
    SCOPED_TRACE(content::ZoneTemplates::KindName(kind));
    const std::string data = Data("theme" + std::to_string(k));
    SaveLatePlayer(data, level, {{"SizeStep", level / 3}, {"SpeedStep", level / 3}, {"CoinStep", level / 5}});
    const RunResult run = Tidebreak({"--headless", "--autoplay", "--seed", "5", "--levels", "1", "--seconds", "300",
                                     "--summary", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.last.is_object()) << run.output;
    EXPECT_EQ(run.last["levels"], 1) << "level " << level + 1 << " did not end: " << run.last;
    EXPECT_GT(run.last["coins"].get<int>(), 0);
    if (level > 0) {
      EXPECT_GT(run.last["rushes"].get<int>(), 0) << run.last;
    }
    EXPECT_GT(run.last["simSeconds"].get<double>(), 12.0);
    EXPECT_LT(run.last["simSeconds"].get<double>(), 90.0);
    EXPECT_EQ(Settings(data)["CurrentLevel"], level + 1);
  }
}

TEST_F(GameRun, TheSameSeedAndFlagsGiveTheSameSummary) {
  const RunResult first = Play(2, 11, Data("a"));
  const RunResult second = Play(2, 11, Data("b"));
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(WithoutTimings(first.last), WithoutTimings(second.last));
  EXPECT_EQ(Settings(Data("a")), Settings(Data("b")));
}

TEST_F(GameRun, ASecondLaunchContinuesFromTheSavedMoneyLevelAndUpgrades) {
  const RunResult first = Play(3, 5, Data());
  ASSERT_EQ(first.exitCode, 0);
  const json saved = Settings(Data());
  EXPECT_EQ(saved["CurrentLevel"], 3);
  const json steps = json::parse(saved["DB_System.Int32_List"].get<std::string>());
  int bought = 0;
  for (const auto& [key, value] : steps.items()) bought += value.get<int>();
  EXPECT_GT(bought, 0) << "the driver buys upgrades once it can afford them: " << saved;

  const RunResult second = Play(1, 6, Data());
  ASSERT_EQ(second.exitCode, 0);
  const json after = Settings(Data());
  EXPECT_EQ(after["CurrentLevel"], 4);
  // The money goes on from the saved amount: what the level paid, less what was bought.
  const int money = after["MoneyAmount"];
  const int spentOrKept = saved["MoneyAmount"].get<int>() + second.last["coins"].get<int>() - money;
  EXPECT_GE(spentOrKept, 0);
  const json stepsAfter = json::parse(after["DB_System.Int32_List"].get<std::string>());
  for (const auto& [key, value] : steps.items()) EXPECT_GE(stepsAfter[key].get<int>(), value.get<int>()) << key;
  if (spentOrKept == 0) {
    EXPECT_EQ(stepsAfter, steps);
  }

  const std::vector<ProgressionEvent> events = Analytics(Data());
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[6].progression, "4");
  EXPECT_EQ(events[7].status, ProgressionStatus::Complete);
}

// Starts the game in the background, its output dropped.
pid_t Spawn(std::vector<std::string> args) {
  args.insert(args.begin(), TIDEBREAK_EXE);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&quiet);
  return pid;
}

// A second game on a folder in use would play on the same money, the last writer winning: it is
// refused, naming the folder, while reading the settings still works; once the first game is
// gone (killed, here) the folder is free again.
TEST_F(GameRun, ASecondGameOnAFolderInUseIsRefused) {
  const std::string data = Data();
  const pid_t first = Spawn({"--headless", "--autoplay", "--seconds", "600", "--data-dir", data});
  ASSERT_GT(first, 0);
  // The lock comes before the settings file: once the file is there, the folder is held. A loaded
  // machine may take many seconds to start the first game.
  for (int i = 0; i < 6000 && !fs::exists(data + "/settings.db"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!fs::exists(data + "/settings.db")) {
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    FAIL() << "the first game did not start within two minutes";
  }
  const RunResult second = Tidebreak({"--headless", "--autoplay", "--seconds", "1", "--data-dir", data}, true);
  const RunResult reading = Tidebreak({"--print-settings", "--data-dir", data});
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_NE(second.output.find("another game is running on the data folder " + data), std::string::npos)
      << second.output;
  EXPECT_EQ(reading.exitCode, 0);
  EXPECT_TRUE(reading.last.is_object()) << reading.output;
  EXPECT_EQ(Tidebreak({"--headless", "--autoplay", "--seconds", "0.5", "--data-dir", data}).exitCode, 0);
}

// A disk that fills up during play: the game plays on, says on stderr that progress cannot be
// saved, and exits non-zero when what it earned was never written.
TEST_F(GameRun, AFullDiskDuringPlayEndsTheRunWithAFailure) {
  const std::string data = Data();
  fs::create_directories(data);
  const SmallFilesystemRun run = InSmallFilesystem(data, "1m", [&] {
    ASSERT_EQ(Play(1, 3, data).exitCode, 0);
    const json before = Settings(data);
    // Room for the start-up (the log's index takes 32 KB), not for one page of the log.
    const std::string filler = FillUp(data);
    ASSERT_EQ(truncate(filler.c_str(), static_cast<off_t>(fs::file_size(filler) - 36 * 1024)), 0);
    const RunResult full = Tidebreak({"--headless", "--autoplay", "--seed", "4", "--levels", "2", "--seconds", "600",
                                      "--data-dir", data},
                                     true);
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_NE(full.output.find("cannot save"), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("progress could not be saved to " + data + "/settings.db"), std::string::npos)
        << full.output;
    EXPECT_EQ(Settings(data), before) << "the file still holds the last saved state";
  });
  if (!run.ran) GTEST_SKIP() << run.whyNot;
}

// A FIFO in place of settings.db used to hang the start-up for ever: it is refused with exit 1
// and a message that names it; the same in place of analytics.db is moved aside and play goes on.
TEST_F(GameRun, AFifoInPlaceOfASaveFileNeverHangsTheGame) {
  const std::string data = Data();
  fs::create_directories(data);
  ASSERT_EQ(mkfifo((data + "/settings.db").c_str(), 0600), 0);
  const RunResult refused = Tidebreak({"--headless", "--autoplay", "--seconds", "1", "--data-dir", data}, true);
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find(data + "/settings.db is a FIFO"), std::string::npos) << refused.output;
  fs::remove(data + "/settings.db");

  ASSERT_EQ(mkfifo((data + "/analytics.db").c_str(), 0600), 0);
  const RunResult played = Play(1, 2, data);
  EXPECT_EQ(played.exitCode, 0);
  EXPECT_EQ(played.last["levels"], 1);
  EXPECT_EQ(Analytics(data).size(), 2u) << "the level's events went into a fresh file";
}

int TotalSteps(const json& settings) {
  if (!settings.contains("DB_System.Int32_List")) return 0;
  int total = 0;
  const json steps = json::parse(settings["DB_System.Int32_List"].get<std::string>());
  for (const auto& [key, value] : steps.items()) {
    total += value.get<int>();
  }
  return total;
}

// Killed at random moments of play, the game always starts again on a sound settings file; the
// money never goes down except for an upgrade that is kept, and kept upgrades are never lost.
TEST_F(GameRun, ASigkillAtAnyMomentLosesNothing) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMs(30, 700);
  const std::string data = Data();
  int money = 0, steps = 0;
  bool earned = false;
  for (int round = 0; round < 20; ++round) {
    const std::string seed = std::to_string(round + 1);
    const pid_t pid = Spawn({"--headless", "--autoplay", "--seed", seed, "--levels", "50", "--data-dir", data});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const RunResult settings = Tidebreak({"--print-settings", "--data-dir", data});
    ASSERT_EQ(settings.exitCode, 0) << "round " << round;
    ASSERT_TRUE(settings.last.is_object()) << settings.output;
    for (const auto& entry : fs::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos)
          << "round " << round << ": the settings file was moved aside";
    }
    const int now = settings.last.value("MoneyAmount", 0);
    const int nowSteps = TotalSteps(settings.last);
    EXPECT_GE(nowSteps, steps) << "round " << round;
    if (nowSteps == steps) {
      EXPECT_GE(now, money) << "round " << round << ": money lost without an upgrade";
    }
    earned = earned || now > money || nowSteps > steps;
    money = now;
    steps = nowSteps;
  }
  EXPECT_TRUE(earned) << "some rounds got far enough to finish a level";
}

}  // namespace
