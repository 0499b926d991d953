#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/ToviHub.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder used as the application's for the test.
class DataFolder {
 public:
  explicit DataFolder(const std::string& tag) {
    dir_ = fs::temp_directory_path() / ("tidebreak-services-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Application::SetPersistentDataPath(dir_.string());
  }
  ~DataFolder() {
    ToviHub::Instance().Bridge().Close();
    engine::Application::SetPersistentDataPath(".");
    fs::remove_all(dir_);
  }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Collects the log lines of one type; returns the listener id.
int Capture(std::vector<std::string>& lines, engine::LogType wanted) {
  return engine::Log::AddListener([&lines, wanted](engine::LogType type, std::string_view m) {
    if (type == wanted) lines.emplace_back(m);
  });
}

TEST(ToviBridgeTest, KeepsEveryProgressionEventInOrder) {
  DataFolder folder("order");
  ToviBridge& bridge = ToviHub::Instance().Bridge();
  EXPECT_EQ(&bridge, &ToviHub::Instance().Bridge());

  std::vector<std::string> info;
  const int id = Capture(info, engine::LogType::Info);
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "1", 0);
  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "1", 0);
  bridge.TrackProgressionEvent(ProgressionStatus::Fail, "it's; DROP TABLE progression_events; --", -5);
  engine::Log::RemoveListener(id);
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0], "ToviBridge: progression Start \"1\" score 0");

  // A new session reads the same file back.
  bridge.Close();
  const std::vector<ProgressionEvent> events = bridge.StoredProgressionEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
  EXPECT_EQ(events[2].status, ProgressionStatus::Fail);
  EXPECT_EQ(events[2].progression, "it's; DROP TABLE progression_events; --");
  EXPECT_EQ(events[2].score, -5);
  EXPECT_LT(events[0].id, events[1].id);
  EXPECT_LT(events[1].id, events[2].id);
  EXPECT_EQ(events[0].time.size(), std::string("2026-01-01T00:00:00.000Z").size());
  EXPECT_EQ(events[0].time.back(), 'Z');
  EXPECT_TRUE(fs::exists(folder.Dir() / "analytics.db"));
}

TEST(ToviBridgeTest, TriggersAFileCarriesNeverRun) {
  DataFolder folder("trigger");
  ToviBridge& bridge = ToviHub::Instance().Bridge();
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "1", 0);
  bridge.Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.Dir() / "analytics.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER wipe AFTER INSERT ON progression_events BEGIN "
                         "DELETE FROM progression_events; END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "1", 0);
  bridge.Close();
  const std::vector<ProgressionEvent> events = bridge.StoredProgressionEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
}

TEST(ToviBridgeTest, UnsoundFileIsMovedAsideAndUnwritableFolderOnlyLogs) {
  DataFolder folder("corrupt");
  const fs::path file = folder.Dir() / "analytics.db";
  {
    std::ofstream out(file, std::ios::binary);
    out << "this is not a database, just some text that fills the header page............";
  }
  std::vector<std::string> warnings;
  int id = Capture(warnings, engine::LogType::Warning);
  ToviBridge& bridge = ToviHub::Instance().Bridge();
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "3", 0);
  engine::Log::RemoveListener(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("moved it to"), std::string::npos);
  EXPECT_EQ(bridge.StoredProgressionEvents().size(), 1u);
  int asideCount = 0;
  for (const auto& entry : fs::directory_iterator(folder.Dir())) {
    if (entry.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0) {
      ++asideCount;
      std::ifstream in(entry.path());
      std::string text;
      std::getline(in, text);
      EXPECT_EQ(text.rfind("this is not a database", 0), 0u);
    }
  }
  EXPECT_EQ(asideCount, 1);

  // A data folder that does not exist: the call is still accepted.
  engine::Application::SetPersistentDataPath((folder.Dir() / "missing" / "deeper").string());
  warnings.clear();
  id = Capture(warnings, engine::LogType::Warning);
  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "3", 0);
  engine::Log::RemoveListener(id);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(bridge.StoredProgressionEvents().empty());
}

// A header SQLite cannot read ("unsupported file format") is the file's damage too: left in
// place it would keep every later event out.
// Header bytes SQLite cannot work with (a schema format it cannot read; a write version it does
// not know, which opens the file read-only) are the file's damage too: left in place they would
// keep every later event out.
TEST(ToviBridgeTest, HeadersSqliteCannotWriteAreMovedAsideToo) {
  const struct {
    int offset;
    char value;
  } cases[] = {{47, '\x05'}, {18, '\x03'}};  // the schema format's low byte (1 to 4); the write version (1 or 2)
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    DataFolder folder("format");
    ToviBridge& bridge = ToviHub::Instance().Bridge();
    bridge.TrackProgressionEvent(ProgressionStatus::Start, "1", 0);
    bridge.Close();
    const fs::path file = folder.Dir() / "analytics.db";
    {
      std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
      io.seekp(c.offset);
      io.put(c.value);
    }
    std::vector<std::string> warnings;
    const int id = Capture(warnings, engine::LogType::Warning);
    bridge.TrackProgressionEvent(ProgressionStatus::Complete, "2", 5);
    engine::Log::RemoveListener(id);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("moved it to"), std::string::npos);
    const std::vector<ProgressionEvent> events = bridge.StoredProgressionEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].progression, "2");
  }
}

}  // namespace
