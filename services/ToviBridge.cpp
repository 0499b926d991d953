#include "services/ToviBridge.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/storage/DamagedFile.h"
#include "engine/storage/DistrustSchema.h"
#include "engine/storage/LogHeader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kFileName = "analytics.db";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS progression_events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, status INTEGER NOT NULL, progression TEXT NOT NULL, "
    "score INTEGER NOT NULL, time TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO progression_events(status, progression, score, time) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kSelect = "SELECT id, status, progression, score, time FROM progression_events ORDER BY id";

enum class OpenResult { Ok, Unsound, Failed };

// Whether SQLite can work at all: an in-memory database and one statement.
bool MemoryIsThere() {
  sqlite3* probe = nullptr;
  const bool ok =
      sqlite3_open(":memory:", &probe) == SQLITE_OK &&
      sqlite3_exec(probe, "CREATE TABLE t(x); PRAGMA integrity_check", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(probe);
  return ok;
}

// The events table as this bridge makes it. A table of that name with other definitions (an id
// that is no row key, columns that may be empty) would take events out of order or without an id.
bool ShapeIsOurs(sqlite3* db, std::string* error) {
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int primaryKey;
  };
  static const Column kColumns[] = {{"id", "INTEGER", false, 1},
                                    {"status", "INTEGER", true, 0},
                                    {"progression", "TEXT", true, 0},
                                    {"score", "INTEGER", true, 0},
                                    {"time", "TEXT", true, 0}};
  sqlite3_stmt* info = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(progression_events)", -1, &info, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  size_t count = 0;
  bool same = true;
  while (sqlite3_step(info) == SQLITE_ROW) {
    const auto text = [&](int column) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(info, column));
      return std::string_view(t ? t : "");
    };
    if (count < std::size(kColumns)) {
      const Column& want = kColumns[count];
      same = same && text(1) == want.name && sqlite3_stricmp(std::string(text(2)).c_str(), want.type) == 0 &&
             (sqlite3_column_int(info, 3) != 0) == want.notNull && sqlite3_column_int(info, 5) == want.primaryKey;
    }
    ++count;
  }
  sqlite3_finalize(info);
  if (!same || count != std::size(kColumns)) {
    *error = "the events table has another shape";
    return false;
  }
  return true;
}

// A file without our table must be empty: our table is never added into someone else's database.
bool HoldsOursOrNothing(sqlite3* db, std::string* error) {
  sqlite3_stmt* count = nullptr;
  const char* sql = "SELECT count(*), count(*) FILTER (WHERE name = 'progression_events') FROM sqlite_schema";
  if (sqlite3_prepare_v2(db, sql, -1, &count, nullptr) != SQLITE_OK || sqlite3_step(count) != SQLITE_ROW) {
    *error = sqlite3_errmsg(db);
    sqlite3_finalize(count);
    return false;
  }
  const bool ours = sqlite3_column_int(count, 0) == 0 || sqlite3_column_int(count, 1) == 1;
  sqlite3_finalize(count);
  if (!ours) *error = "a database without the events table";
  return ours;
}

bool QuickCheckPasses(sqlite3* db, std::string* error) {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  const int rc = sqlite3_step(check);
  const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
  const bool ok = verdict && std::string_view(verdict) == "ok";
  if (!ok) *error = verdict ? std::string("integrity check: ") + verdict : sqlite3_errmsg(db);
  sqlite3_finalize(check);
  return ok;
}

}  // namespace

ToviBridge::~ToviBridge() { Close(); }

void ToviBridge::Close() {
  if (insert_) sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  path_.clear();
}

std::string ToviBridge::NowText() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

bool ToviBridge::OpenAt(const std::string& path, std::string* error) {
  auto attempt = [&]() -> OpenResult {
    Close();
    // A folder, a FIFO or a device in the file's place (or its log's) goes aside like a damaged
    // file: SQLite would fail on a folder, wait for ever on a FIFO, and the game would keep no
    // event again. Moving it costs nothing, as analytics are not the player's progress.
    std::string what;
    const engine::SaveFileKind kind = engine::KindOfSaveFile(path, &what);
    const std::string companion = kind == engine::SaveFileKind::Other ? std::string()
                                                                      : engine::IrregularCompanion(path, &what);
    if (kind == engine::SaveFileKind::Directory) {
      *error = "it is a directory";
      return OpenResult::Unsound;
    }
    if (kind == engine::SaveFileKind::Other || !companion.empty()) {
      *error = (companion.empty() ? std::string("it") : companion) + " is " + what + ", not a regular file";
      return OpenResult::Unsound;
    }
    if (engine::LogPageSizeDisagrees(path)) {
      *error = "its write-ahead log has another page size than the file";
      return OpenResult::Unsound;
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      Close();
      return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, 1000);
    engine::DistrustFileSchema(db_);
    // Damage deeper in the file would surface later, as a failed write or a read that stops half-way
    // through the events; the quick check finds it now, and before anything is written, so that a
    // file moved aside keeps the bytes it had.
    if (!QuickCheckPasses(db_, error) || !HoldsOursOrNothing(db_, error)) {
      Close();
      return OpenResult::Unsound;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      *error = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      Close();
      // A file that is not a database, or one whose table has other columns, is unsound; an
      // unwritable folder or a full disk is a plain failure. A plain error here comes from the
      // file's own bytes (a schema format SQLite does not know, another object under our
      // table's name): left in place it would keep every later event out.
      // A record that claims gigabytes reads as "out of memory" too, while memory is plainly there.
      const int primary = rc & 0xff;
      const bool unsound = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
                           (primary == SQLITE_NOMEM && MemoryIsThere());
      return unsound ? OpenResult::Unsound : OpenResult::Failed;
    }
    // A write version SQLite does not know opens the file read-only (seen once the header is read):
    // when the file itself may be written, that is the file's bytes, and every event would be lost.
    if (sqlite3_db_readonly(db_, "main") == 1 && access(path.c_str(), W_OK) == 0) {
      *error = "SQLite can only read it (unknown write version)";
      Close();
      return OpenResult::Unsound;
    }
    if (!ShapeIsOurs(db_, error)) {
      Close();
      return OpenResult::Unsound;
    }
    if (sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK) {
      *error = sqlite3_errmsg(db_);
      Close();
      return OpenResult::Unsound;
    }
    path_ = path;
    return OpenResult::Ok;
  };

  OpenResult result = attempt();
  if (result == OpenResult::Unsound) {
    std::string movedTo;
    if (!engine::MoveAside(path, &movedTo, error)) return false;
    engine::Log::Warning(engine::FormatText(
        "{0} is not a sound analytics file ({1}); moved it to {2} and started a new one", path, *error, movedTo));
    result = attempt();
  }
  return result == OpenResult::Ok;
}

bool ToviBridge::EnsureOpen() {
  const std::string path = (std::filesystem::path(engine::Application::PersistentDataPath()) / kFileName).string();
  if (db_ && path == path_) return true;
  std::string error;
  if (OpenAt(path, &error)) return true;
  engine::Log::Warning(engine::FormatText("Cannot open {0}: {1}; the event is not kept", path, error));
  return false;
}

void ToviBridge::TrackProgressionEvent(ProgressionStatus progressionStatus, std::string progression01, int score) {
  engine::Log::Info(engine::FormatText("ToviBridge: progression {0} \"{1}\" score {2}",
                                       ProgressionStatusName(progressionStatus), progression01, score));
  if (!EnsureOpen()) return;
  const std::string time = NowText();
  int rc = Insert(progressionStatus, progression01, score, time);
  const int primary = rc & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    // Damage that only a write finds (the file opened and read well): the same as damage found at
    // opening, and the event goes into the fresh file instead of being lost with every later one.
    const std::string path = path_;
    Close();
    std::string movedTo, error;
    if (engine::MoveAside(path, &movedTo, &error)) {
      engine::Log::Warning(
          engine::FormatText("{0} is not a sound analytics file ({1}); moved it to {2} and started a new one", path,
                             sqlite3_errstr(rc), movedTo));
      if (EnsureOpen()) rc = Insert(progressionStatus, progression01, score, time);
    }
    if (!db_) return;
  }
  if (rc != SQLITE_DONE) {
    engine::Log::Warning(
        engine::FormatText("Writing a progression event to {0} failed: {1}", path_, sqlite3_errmsg(db_)));
    Close();  // the next call opens it again
  }
}

int ToviBridge::Insert(ProgressionStatus progressionStatus, const std::string& progression01, int score,
                       const std::string& time) {
  sqlite3_reset(insert_);
  sqlite3_bind_int(insert_, 1, static_cast<int>(progressionStatus));
  sqlite3_bind_text(insert_, 2, progression01.data(), static_cast<int>(progression01.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(insert_, 3, score);
  sqlite3_bind_text(insert_, 4, time.data(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  return rc;
}

std::vector<ProgressionEvent> ToviBridge::StoredProgressionEvents() {
  std::vector<ProgressionEvent> events;
  if (!EnsureOpen()) return events;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, kSelect, -1, &select, nullptr) != SQLITE_OK) return events;
  while (sqlite3_step(select) == SQLITE_ROW) {
    ProgressionEvent e;
    e.id = sqlite3_column_int64(select, 0);
    e.status = static_cast<ProgressionStatus>(sqlite3_column_int(select, 1));
    const auto* progression = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    e.progression = progression ? progression : "";
    e.score = sqlite3_column_int(select, 3);
    const auto* time = reinterpret_cast<const char*>(sqlite3_column_text(select, 4));
    e.time = time ? time : "";
    events.push_back(std::move(e));
  }
  sqlite3_finalize(select);
  return events;
}
