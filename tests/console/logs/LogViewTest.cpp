#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "console/logs/LogView.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/storage/TempDir.h"

namespace {

using engine::Log;
using engine::LogHistory;
using engine::LogType;

class LogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    LogHistory::ResetForTesting();
    LogView::ClearAll();
  }
  void TearDown() override {
    LogHistory::ResetForTesting();
    Log::SetEcho(true);
  }
  // Refreshing first matters twice: it takes in messages logged since the last call, and it lets
  // go of rows whose entries were dropped, for which Entry would return null. A collapsed row
  // shows its newest entry's text plus the number of repeats.
  static std::vector<std::string> Texts(LogView& view) {
    view.Refresh();
    std::vector<std::string> out;
    for (size_t i = 0; i < view.RowCount(); ++i) {
      const LogRow& row = view.Row(i);
      std::string text = LogView::Entry(row.last)->text;
      if (row.count > 1) text += " x" + std::to_string(row.count);
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(LogViewTest, MessagesLoggedBeforeAnyViewExistsAreListed) {
  Log::Info("graphics: started");
  Log::Warning("no settings asset");
  LogView view;  // made later, as the console is after start-up
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"graphics: started", "no settings asset"}));
  const LogRow& first = view.Row(0);
  EXPECT_EQ(LogView::Entry(first.first)->type, LogType::Info);
  // Sequence numbers start at 1 after a reset.
  EXPECT_EQ(LogView::Entry(first.first)->sequence, 1u);
  EXPECT_GE(LogView::Entry(first.first)->time, 0.0);
}

TEST_F(LogViewTest, SeverityTogglesAndSearchCombine) {
  Log::Info("Loaded zone Harbour");
  Log::Warning("zone harbour has no swimmers");
  Log::Error("Harbour mesh missing");
  Log::Warning("pool capacity reached");
  LogView view;
  // The search ignores case: the capitals match both "Harbour" and "harbour".
  view.SetSearch("HARBOUR");
  EXPECT_EQ(Texts(view),
            (std::vector<std::string>{"Loaded zone Harbour", "zone harbour has no swimmers", "Harbour mesh missing"}));
  view.SetShown(LogType::Info, false);
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"zone harbour has no swimmers", "Harbour mesh missing"}));
  view.SetShown(LogType::Error, false);
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"zone harbour has no swimmers"}));
  view.SetSearch("");
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"zone harbour has no swimmers", "pool capacity reached"}));
  Log::Warning("another warning");
  Log::Info("hidden info");
  EXPECT_EQ(Texts(view).back(), "another warning") << "new entries are filtered as they come";
  // Three warnings were logged, though the search and toggles hid some of them along the way; the
  // two infos count although they are switched off.
  EXPECT_EQ(view.CountSinceClear(LogType::Warning), 3u) << "counts ignore the filters";
  EXPECT_EQ(view.CountSinceClear(LogType::Info), 2u);
}

TEST_F(LogViewTest, CollapseMergesRepeatsOfTheSameSeverityAndText) {
  Log::Warning("tick");
  Log::Info("tick");
  Log::Warning("tick");
  Log::Error("boom");
  Log::Warning("tick");
  LogView view;
  view.SetCollapse(true);
  // Severity is part of the match, so the info "tick" keeps a row of its own. A merged row stays
  // where its first entry was: by the latest entry, "tick x3" would come last.
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"tick x3", "tick", "boom"}));
  Log::Error("boom");
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"tick x3", "tick", "boom x2"}));
  view.SetCollapse(false);
  EXPECT_EQ(Texts(view).size(), 6u);
  // The call is static, yet it empties this existing view as well.
  LogView::ClearAll();
  EXPECT_TRUE(Texts(view).empty());
  EXPECT_EQ(view.CountSinceClear(LogType::Error), 0u);
  EXPECT_EQ(LogHistory::Count(), 6u) << "clear keeps the history for bug reports";
}

TEST_F(LogViewTest, AFullHistoryDropsTheOldestAndCountsStayExact) {
  // Room for four entries makes the ten messages below drop numbers 1 to 6. Errors are 3, 6 and 9,
  // so the error total of 3 includes two that are no longer held.
  LogHistory::ResetForTesting(4);
  LogView view;
  for (int i = 1; i <= 10; ++i) {
    if (i % 3 == 0) {
      Log::Error("e" + std::to_string(i));
    } else {
      Log::Info("i" + std::to_string(i));
    }
  }
  EXPECT_EQ(LogHistory::Count(), 4u);
  EXPECT_EQ(LogHistory::TotalCount(), 10u);
  EXPECT_EQ(LogHistory::DroppedCount(), 6u);
  EXPECT_EQ(LogHistory::TotalCount(LogType::Error), 3u);
  EXPECT_EQ(LogHistory::FirstSequence(), 7u);
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"i7", "i8", "e9", "i10"}));
  // All seven infos count, including the four already dropped.
  EXPECT_EQ(view.CountSinceClear(LogType::Info), 7u);
  EXPECT_EQ(view.DroppedSinceClear(), 6u);
  EXPECT_EQ(LogView::Entry(6), nullptr);
  view.SetCollapse(true);
  // Four more messages replace everything held, so the collapsed row stands alone.
  for (int i = 0; i < 4; ++i) Log::Info("same");
  EXPECT_EQ(Texts(view), (std::vector<std::string>{"same x4"}));
}

TEST_F(LogViewTest, ExportWritesTheFilteredListToTheDataFolder) {
  Log::Info("start");
  Log::Warning("slow frame");
  Log::Warning("slow frame");
  Log::Error("lost \"quoted\" text");
  LogView view;
  view.SetCollapse(true);
  view.SetShown(LogType::Info, false);
  TempDir dir;
  std::string path, error;
  ASSERT_TRUE(view.ExportToFolder(dir.Path(), &path, &error)) << error;
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(dir.Path()) / "logs");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // One header and two rows: the info is hidden and the two warnings are merged. The test stops
  // here on a mismatch, because the lines are indexed next.
  ASSERT_EQ(lines.size(), 3u) << text.str();
  EXPECT_EQ(lines[0], "Tidebreak log: 2 rows (info hidden, warnings shown, errors shown, collapsed)");
  EXPECT_NE(lines[1].find("] warning: slow frame (x2)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("] error: lost \"quoted\" text"), std::string::npos) << lines[2];
  std::string second;
  ASSERT_TRUE(view.ExportToFolder(dir.Path(), &second, &error));
  EXPECT_NE(second, path) << "a second export in the same second gets its own file";
}

// Links planted in the data folder never carry the export elsewhere: a dangling link under the
// name the export is about to take is skipped (its target never appears), and a logs/ folder that
// is a link fails the export with a warning and writes nothing through it.
TEST_F(LogViewTest, ExportNeverWritesThroughALink) {
  namespace fs = std::filesystem;
  Log::Info("exported");
  LogView view;
  TempDir dir;
  const fs::path logs = fs::path(dir.Path()) / "logs";
  fs::create_directory(logs);
  const fs::path outside = fs::path(dir.Path()) / "outside";
  fs::create_directory(outside);
  // Every name the next few seconds could give, first and second of the second.
  for (std::time_t t = std::time(nullptr) - 1; t <= std::time(nullptr) + 3; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (const std::string suffix : {"", "-2"}) {
      const std::string name = std::string("log-") + stamp + suffix + ".txt";
      fs::create_symlink(outside / name, logs / name);
    }
  }
  std::string path, error;
  ASSERT_TRUE(view.ExportToFolder(dir.Path(), &path, &error)) << error;
  EXPECT_FALSE(fs::is_symlink(path)) << path;
  EXPECT_EQ(fs::path(path).parent_path(), logs);
  EXPECT_TRUE(fs::is_empty(outside)) << "a planted link's target was created";

  fs::rename(logs, fs::path(dir.Path()) / "old-logs");
  fs::create_directory_symlink(outside, logs);
  std::vector<std::string> warnings;
  const int listener = Log::AddListener([&](LogType type, std::string_view text) {
    if (type == LogType::Warning) warnings.emplace_back(text);
  });
  path.clear();
  EXPECT_FALSE(view.ExportToFolder(dir.Path(), &path, &error));
  Log::RemoveListener(listener);
  EXPECT_NE(error.find("link"), std::string::npos) << error;
  EXPECT_NE(error.find(logs.string()), std::string::npos) << error;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(fs::is_empty(outside)) << "the export went through a linked logs folder";
}

}  // namespace
