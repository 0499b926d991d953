#include "engine/storage/SettingsStore.h"

#include "engine/storage/DistrustSchema.h"
#include "engine/storage/LogHeader.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/BrowserSaves.h"

namespace engine {

namespace {

// Resets a statement when a call is done with it, whatever path it leaves by.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementScope() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// A null data pointer would bind SQL NULL; an empty view must stay an empty text.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool BindKey(sqlite3_stmt* statement, std::string_view key) { return BindText(statement, 1, key); }

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Codes that say the bytes on disk are not a usable database, as opposed to "cannot get at it".
// How long a busy database is waited for, per statement and for the whole opening.
constexpr int kBusyTimeoutMs = 2000;
constexpr auto kOpenPatience = std::chrono::seconds(5);

bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

enum class Check { Sound, Damaged, Failed };

struct CheckResult {
  Check check = Check::Sound;
  std::string reason;
  bool busy = false;  // another connection held a lock: worth another try
};

bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

CheckResult Fail(sqlite3* db, int code) {
  CheckResult result;
  result.check = IsDamage(code) ? Check::Damaged : Check::Failed;
  result.reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  result.busy = IsBusy(code);
  return result;
}

CheckResult Damaged(std::string reason) { return {Check::Damaged, std::move(reason)}; }

// Runs a statement that yields at most one text row; *text gets the first column of it.
int QueryText(sqlite3* db, const char* sql, std::string* text) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    if (text != nullptr) *text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    code = SQLITE_OK;
  } else if (code == SQLITE_DONE) {
    if (text != nullptr) text->clear();
    code = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return code;
}

bool EqualsNoCase(const char* a, const char* b) { return a != nullptr && b != nullptr && sqlite3_stricmp(a, b) == 0; }

// Checks the table's columns: exactly (key TEXT PRIMARY KEY, value NOT NULL without a declared
// type, so that integers and texts keep their own storage class).
CheckResult CheckShape(sqlite3* db, bool* missing) {
  *missing = false;
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &statement, nullptr);
  if (code != SQLITE_OK) return Fail(db, code);
  int columns = 0;
  bool keyOk = false;
  bool valueOk = false;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    ++columns;
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    const int notNull = sqlite3_column_int(statement, 3);
    const int primaryKey = sqlite3_column_int(statement, 5);
    if (EqualsNoCase(name, "key")) keyOk = EqualsNoCase(type, "TEXT") && primaryKey == 1;
    if (EqualsNoCase(name, "value")) {
      valueOk = type != nullptr && type[0] == '\0' && notNull == 1 && primaryKey == 0;
    }
  }
  sqlite3_finalize(statement);
  if (code != SQLITE_DONE) return Fail(db, code);
  if (columns == 0) {
    *missing = true;
    return {};
  }
  if (columns != 2 || !keyOk || !valueOk) {
    return Damaged("the settings table has another shape");
  }
  return {};
}

// The shape check, plus: a file without our table must be empty (not someone else's database).
// Run inside a transaction, so that both reads see the same moment.
CheckResult CheckContents(sqlite3* db, bool* missing) {
  CheckResult result = CheckShape(db, missing);
  if (result.check != Check::Sound || !*missing) return result;
  std::string count;
  const int code = QueryText(db, "SELECT count(*) FROM sqlite_schema", &count);
  if (code != SQLITE_OK) return Fail(db, code);
  if (count != "0") return Damaged("a database without a settings table");
  return {};
}

// Runs CheckContents in a transaction that begins with `begin` and, when the file is still empty
// and `create` is set, creates the table in the same transaction.
CheckResult CheckInTransaction(sqlite3* db, const char* begin, bool create, bool* missing) {
  int code = sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return Fail(db, code);
  CheckResult result = CheckContents(db, missing);
  if (result.check == Check::Sound && *missing && create) {
    code = sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value NOT NULL)", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) result = Fail(db, code);
  }
  if (result.check == Check::Sound) {
    code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) result = Fail(db, code);
  }
  if (result.check != Check::Sound) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

// Whether SQLite can work at all: an in-memory database checked by the same pragma.
bool MemoryIsThere() {
  sqlite3* probe = nullptr;
  bool ok = sqlite3_open(":memory:", &probe) == SQLITE_OK &&
            sqlite3_exec(probe, "CREATE TABLE t(x); PRAGMA integrity_check", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(probe);
  return ok;
}

// Opens the file, turns on WAL and checks that it is a sound database of our shape (creating the
// table in an empty one).
CheckResult OpenChecked(const std::string& path, sqlite3** out) {
  *out = nullptr;
  sqlite3* db = nullptr;
  int code =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    CheckResult result = Fail(db, code);
    sqlite3_close_v2(db);
    return result;
  }
  *out = db;
  // SQLite falls back to read-only when the file refuses writing; every write would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) return {Check::Failed, "the file is read-only"};
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  DistrustFileSchema(db);

  // Until the file is known to be ours, nothing may change it: no switch to WAL, and no
  // checkpoint of someone else's log when this connection closes.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The full check, not the quick one: only it compares the key index with the rows, and an
  // index that misses rows hides saved values from every lookup (and lets a write add a second
  // row under the same key). The table is small; the check costs next to nothing.
  std::string verdict;
  code = QueryText(db, "PRAGMA integrity_check(1)", &verdict);
  // A header SQLite cannot read at all ("unsupported file format": a schema format number from
  // damage or from the future) fails this first read as a plain error; it is still the file's
  // bytes that are wrong, and failing start-up would leave the game unable to start for good.
  if ((code & 0xff) == SQLITE_ERROR) return Damaged(sqlite3_errmsg(db));
  // A record that claims gigabytes makes SQLite report "out of memory" for a file of a few pages;
  // when memory is plainly there, that too is the file's damage.
  if ((code & 0xff) == SQLITE_NOMEM && MemoryIsThere()) return Damaged("a record larger than memory");
  if (code != SQLITE_OK) return Fail(db, code);
  if (verdict != "ok") {
    for (char& c : verdict) c = c == '\n' ? ' ' : c;
    return Damaged("integrity check: " + verdict);
  }

  bool missing = false;
  CheckResult contents = CheckInTransaction(db, "BEGIN", false, &missing);
  if (contents.check != Check::Sound) return contents;
  // A write version SQLite does not know (damage, or a file from a future version) opens the file
  // read-only although the file itself is writable: every write would fail and nothing be kept.
  // (The file's own permissions were checked above; the page that says so may come from the log.)
  if (sqlite3_db_readonly(db, "main") == 1) return Damaged("SQLite can only read it (unknown write version)");

  std::string mode;
  code = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
  if (code != SQLITE_OK) return Fail(db, code);
  if (sqlite3_stricmp(mode.c_str(), "wal") != 0 && sqlite3_stricmp(mode.c_str(), "memory") != 0) {
    Log::Warning(FormatText("Settings file {0}: WAL mode unavailable (journal mode is {1})", path, mode));
  }
  code = QueryText(db, "PRAGMA synchronous=NORMAL", nullptr);
  if (code != SQLITE_OK) return Fail(db, code);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // Another process may be starting on the same fresh file: look again under the write lock and
  // create the table only when the file is still empty.
  if (missing) return CheckInTransaction(db, "BEGIN IMMEDIATE", true, &missing);
  return {};
}

// OpenChecked, tried again while another process holds a lock that SQLite does not wait for by
// itself (a journal-mode switch, a log being recovered, the first-launch race).
CheckResult OpenWaiting(const std::string& path, sqlite3** out) {
  const auto deadline = std::chrono::steady_clock::now() + kOpenPatience;
  for (;;) {
    CheckResult result = OpenChecked(path, out);
    if (!result.busy || std::chrono::steady_clock::now() >= deadline) return result;
    sqlite3_close_v2(*out);
    *out = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// Renames without ever replacing an existing file.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // The file system cannot do it atomically: check, then rename.
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves the bad file (and its write-ahead log, which belongs to it) to a new name beside it.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const std::string base = path + ".corrupt-" + TimeStamp();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string candidate = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    if (Exists(candidate + "-wal")) continue;
    const int failure = RenameNoReplace(path, candidate);
    if (failure == EEXIST) continue;
    if (failure != 0) {
      *error = FormatText("cannot move the damaged settings file {0} aside: {1}", path, std::strerror(failure));
      return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
      if (Exists(path + suffix)) RenameNoReplace(path + suffix, candidate + suffix);
    }
    // The shared-memory index is rebuilt from the log; a stale one must not meet a fresh file.
    unlink((path + "-shm").c_str());
    *aside = std::move(candidate);
    return true;
  }
  *error = FormatText("cannot find a free name to move the damaged settings file {0} aside", path);
  return false;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->path_ = path;

  CheckResult result;
  struct stat info;
  if (path != ":memory:" && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    result = Damaged("it is a directory");
  } else if (path != ":memory:" && LogPageSizeDisagrees(path)) {
    result = Damaged("its write-ahead log has another page size than the file");
  } else {
    result = OpenWaiting(path, &store->db_);
  }

  if (result.check == Check::Damaged) {
    sqlite3_close_v2(store->db_);
    store->db_ = nullptr;
    if (!MoveAside(path, &store->movedAside_, error)) return nullptr;
    Log::Warning(
        FormatText("Settings file {0} is not a sound settings database ({1}); moved it to {2} "
                   "and started a fresh store",
                   path, result.reason, store->movedAside_));
    result = OpenWaiting(path, &store->db_);
  }
  if (result.check != Check::Sound) {
    *error = FormatText("cannot open the settings file {0}: {1}", path, result.reason);
    return nullptr;
  }
  if (!store->Prepare(error)) return nullptr;
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  std::string error;
  std::unique_ptr<SettingsStore> store = Open(":memory:", &error);
  if (store == nullptr) Log::Error(FormatText("In-memory settings store failed: {0}", error));
  return store;
}

bool SettingsStore::Prepare(std::string* error) {
  struct Item {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Item items[] = {
      {&has_, "SELECT 1 FROM settings WHERE key = ?1"},
      {&get_, "SELECT value FROM settings WHERE key = ?1"},
      {&set_,
       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&copy_,
       "INSERT INTO settings(key, value) SELECT ?2, value FROM settings WHERE key = ?1 "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM settings WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM settings"},
      {&list_, "SELECT key, value FROM settings ORDER BY key"},
  };
  for (const Item& item : items) {
    if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.statement, nullptr) != SQLITE_OK) {
      *error = FormatText("cannot prepare the settings statements for {0}: {1}", path_, sqlite3_errmsg(db_));
      return false;
    }
  }
  return true;
}

SettingsStore::~SettingsStore() {
  FinalizeStatements();
  sqlite3_close_v2(db_);
}

void SettingsStore::FinalizeStatements() {
  for (sqlite3_stmt** statement : {&has_, &get_, &set_, &copy_, &delete_, &deleteAll_, &list_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
}

bool SettingsStore::RecoverFromDamage(int code) {
  if (!IsDamage(code) || path_ == ":memory:") return false;
  // What the connection can still read (its writes sit in the log) goes into the fresh store, with
  // each value's own type: only what the damage made unreadable stays behind in the copy.
  std::vector<std::pair<std::string, sqlite3_value*>> kept;
  {
    StatementScope scope(list_);
    while (sqlite3_step(list_) == SQLITE_ROW) {
      if (sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(list_, 1))) {
        kept.emplace_back(ColumnText(list_, 0), value);
      }
    }
  }
  FinalizeStatements();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  std::string error;
  std::string aside;
  if (MoveAside(path_, &aside, &error)) {
    movedAside_ = aside;
    Log::Warning(
        FormatText("Settings file {0} turned out damaged when written ({1}); moved it to {2} and started a "
                   "fresh store with the entries still readable",
                   path_, sqlite3_errstr(code), aside));
    if (OpenWaiting(path_, &db_).check == Check::Sound && Prepare(&error)) {
      for (auto& [key, value] : kept) {
        StatementScope scope(set_);
        if (BindKey(set_, key) && sqlite3_bind_value(set_, 2, value) == SQLITE_OK) sqlite3_step(set_);
        sqlite3_value_free(value);
      }
      return true;
    }
    error = "the fresh store could not be opened";
  }
  for (auto& entry : kept) sqlite3_value_free(entry.second);
  // The game goes on with a store that keeps nothing rather than with none at all.
  Log::Error(FormatText("Settings file {0} is damaged and {1}; settings are not kept from now on", path_, error));
  FinalizeStatements();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  sqlite3_open(":memory:", &db_);
  sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value NOT NULL)", nullptr, nullptr, nullptr);
  Prepare(&error);
  return false;
}

template <class Bind>
bool SettingsStore::Write(const Bind& bind) {
  for (int attempt = 0;; ++attempt) {
    int code = SQLITE_MISUSE;
    {
      StatementScope scope(set_);
      if (!bind(set_)) return false;
      code = sqlite3_step(set_);
    }
    if (code == SQLITE_DONE) {
      SavesCommitted();
      return true;
    }
    if (attempt == 0 && RecoverFromDamage(code)) continue;
    Log::Error(FormatText("Settings store {0}: write failed: {1}", path_, sqlite3_errmsg(db_)));
    return false;
  }
}

bool SettingsStore::Run(sqlite3_stmt* statement, const char* what) const {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) {
    SavesCommitted();
    return true;
  }
  Log::Error(FormatText("Settings store {0}: {1} failed: {2}", path_, what, sqlite3_errmsg(db_)));
  return false;
}

bool SettingsStore::HasKey(std::string_view key) const {
  StatementScope scope(has_);
  return BindKey(has_, key) && sqlite3_step(has_) == SQLITE_ROW;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  int value = 0;
  return ReadInt(key, &value) == IntEntry::Int ? value : defaultValue;
}

SettingsStore::IntEntry SettingsStore::ReadInt(std::string_view key, int* value) const {
  StatementScope scope(get_);
  if (!BindKey(get_, key) || sqlite3_step(get_) != SQLITE_ROW) return IntEntry::Missing;
  if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return IntEntry::NotAnInt;
  const sqlite3_int64 stored = sqlite3_column_int64(get_, 0);
  if (stored < INT_MIN || stored > INT_MAX) return IntEntry::NotAnInt;
  *value = static_cast<int>(stored);
  return IntEntry::Int;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementScope scope(get_);
  if (!BindKey(get_, key) || sqlite3_step(get_) != SQLITE_ROW || sqlite3_column_type(get_, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  return ColumnText(get_, 0);
}

bool SettingsStore::SetInt(std::string_view key, int value) {
  return Write([&](sqlite3_stmt* set) { return BindKey(set, key) && sqlite3_bind_int(set, 2, value) == SQLITE_OK; });
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return Write([&](sqlite3_stmt* set) { return BindKey(set, key) && BindText(set, 2, value); });
}

bool SettingsStore::CopyEntry(std::string_view from, std::string_view to) {
  StatementScope scope(copy_);
  if (!BindKey(copy_, from) || !BindText(copy_, 2, to) || !Run(copy_, "copy")) return false;
  return sqlite3_changes(db_) > 0;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  StatementScope scope(delete_);
  return BindKey(delete_, key) && Run(delete_, "delete");
}

bool SettingsStore::DeleteAll() {
  StatementScope scope(deleteAll_);
  return Run(deleteAll_, "delete all");
}

bool SettingsStore::Flush() {
  int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code == SQLITE_OK) {
    SavesCommitted();
    return true;
  }
  // A log whose frames name pages the file cannot take passes every read and write and only fails
  // here; left as it is, the next start would lose what was written. Damage found now is handled
  // like damage found by a write, with the written values carried over.
  if (RecoverFromDamage(code)) {
    code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
  }
  Log::Error(FormatText("Settings store {0}: flush failed: {1}", path_, sqlite3_errmsg(db_)));
  return false;
}

std::vector<SettingsEntry> SettingsStore::Entries() const {
  std::vector<SettingsEntry> entries;
  StatementScope scope(list_);
  while (sqlite3_step(list_) == SQLITE_ROW) {
    SettingsEntry entry;
    entry.key = ColumnText(list_, 0);
    if (sqlite3_column_type(list_, 1) == SQLITE_INTEGER) {
      entry.isInt = true;
      entry.intValue = sqlite3_column_int64(list_, 1);
    } else {
      entry.text = ColumnText(list_, 1);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace engine
