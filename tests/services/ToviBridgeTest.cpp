#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

// Whatever sits where analytics.db should be and is not our sound file is handled as the settings
// file is: moved aside, with a warning, and a fresh file keeps the events from then on. Someone
// else's database never gets our table added, and a FIFO never stalls the level start.
TEST(ToviBridgeTest, AFolderAFifoOrAForeignDatabaseIsMovedAside) {
  const auto tables = [](const fs::path& file) {
    sqlite3* db = nullptr;
    std::string names;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_exec(
          db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
          [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) += std::string(row[0]) + " ";
            return 0;
          },
          &names, nullptr);
    }
    sqlite3_close(db);
    return names;
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path& aside)> check;
  } cases[] = {
      {"a folder",
       [](const fs::path& p) {
         fs::create_directory(p);
         std::ofstream(p / "inside") << "keep me";
       },
       [](const fs::path& aside) { EXPECT_TRUE(fs::exists(aside / "inside")); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       [](const fs::path& aside) { EXPECT_EQ(fs::status(aside).type(), fs::file_type::fifo); }},
      {"a foreign database",
       [](const fs::path& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         sqlite3_exec(db, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('ann', 3);", nullptr, nullptr,
                      nullptr);
         sqlite3_close(db);
       },
       [&tables](const fs::path& aside) { EXPECT_EQ(tables(aside), "scores "); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolder folder("irregular");
    const fs::path file = folder.Dir() / "analytics.db";
    c.make(file);
    std::vector<std::string> warnings;
    const int id = Capture(warnings, engine::LogType::Warning);
    ToviBridge& bridge = ToviHub::Instance().Bridge();
    bridge.TrackProgressionEvent(ProgressionStatus::Start, "1", 0);
    engine::Log::RemoveListener(id);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("moved it to"), std::string::npos) << warnings[0];
    EXPECT_EQ(bridge.StoredProgressionEvents().size(), 1u);
    fs::path aside;
    for (const auto& entry : fs::directory_iterator(folder.Dir())) {
      if (entry.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0) aside = entry.path();
    }
    ASSERT_FALSE(aside.empty());
    c.check(aside);
  }
}

}  // namespace
