#include "engine/storage/SettingsStore.h"

#include "engine/storage/DamagedFile.h"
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

// Rows read out of a damaged settings file, each value with its own type (owned here).
struct SalvagedRows {
  SalvagedRows() = default;
  SalvagedRows(const SalvagedRows&) = delete;
  SalvagedRows& operator=(const SalvagedRows&) = delete;
  SalvagedRows(SalvagedRows&& other) noexcept : rows(std::move(other.rows)) { other.rows.clear(); }
  SalvagedRows& operator=(SalvagedRows&& other) noexcept {
    std::swap(rows, other.rows);
    return *this;
  }
  ~SalvagedRows() {
    for (auto& row : rows) sqlite3_value_free(row.second);
  }
  std::vector<std::pair<std::string, sqlite3_value*>> rows;
};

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

// Bounds on what is salvaged from a damaged file: far beyond any real store, short of a crafted
// table that would fill memory.
constexpr size_t kSalvageRowLimit = 100000;
constexpr size_t kSalvageByteLimit = size_t{64} << 20;

// What still reads of the settings table on `db`: a plain scan of the table's own pages (never its
// key index, which may be the damaged part), each value with its own type, stopping at the first
// row that does not read. Rows of the same key come in the order they were added; the last wins.
void ReadRows(sqlite3* db, SalvagedRows* out) {
  sqlite3_stmt* scan = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings NOT INDEXED", -1, &scan, nullptr) != SQLITE_OK) {
    sqlite3_finalize(scan);
    return;
  }
  size_t bytes = 0;
  while (out->rows.size() < kSalvageRowLimit && bytes < kSalvageByteLimit && sqlite3_step(scan) == SQLITE_ROW) {
    if (sqlite3_column_type(scan, 0) == SQLITE_NULL || sqlite3_column_type(scan, 1) == SQLITE_NULL) continue;
    sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(scan, 1));
    if (value == nullptr) break;
    std::string key = ColumnText(scan, 0);
    bytes += key.size() + static_cast<size_t>(sqlite3_value_bytes(value));
    out->rows.emplace_back(std::move(key), value);
  }
  sqlite3_finalize(scan);
}

// The rows of a damaged file that still read, when it holds a settings table of our shape. The
// file was read through once already by the check that found the damage; nothing is written to it.
SalvagedRows Salvage(const std::string& path) {
  SalvagedRows out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    DistrustFileSchema(db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    bool missing = false;
    if (sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr) == SQLITE_OK &&
        CheckShape(db, &missing).check == Check::Sound && !missing) {
      ReadRows(db, &out);
    }
  }
  sqlite3_close_v2(db);
  return out;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->path_ = path;

  CheckResult result;
  bool salvageable = false;
  if (path == ":memory:") {
    result = OpenWaiting(path, &store->db_);
  } else {
    // Opening a FIFO or a device waits for ever or reads what is no file of ours: refused before
    // SQLite (or the log check below) opens anything.
    std::string what;
    const SaveFileKind kind = KindOfSaveFile(path, &what);
    const std::string companion = kind == SaveFileKind::Other ? std::string() : IrregularCompanion(path, &what);
    if (kind == SaveFileKind::Other || !companion.empty()) {
      *error = FormatText("cannot open the settings file {0}: {1} is {2}, not a regular file; remove it", path,
                          companion.empty() ? path : companion, what);
      return nullptr;
    }
    struct stat info {};
    struct stat log {};
    if (kind == SaveFileKind::Regular && stat(path.c_str(), &info) == 0 && info.st_size == 0 &&
        (stat((path + "-wal").c_str(), &log) != 0 || log.st_size == 0)) {
      Log::Warning(FormatText("Settings file {0} is empty (0 bytes): whatever progress it held is gone; starting "
                              "afresh",
                              path));
    }
    if (kind == SaveFileKind::Directory) {
      result = Damaged("it is a directory");
    } else if (LogPageSizeDisagrees(path)) {
      // SQLite itself must not read this one again, not even to salvage.
      result = Damaged("its write-ahead log has another page size than the file");
    } else {
      result = OpenWaiting(path, &store->db_);
      salvageable = true;
    }
  }

  SalvagedRows salvaged;
  if (result.check == Check::Damaged) {
    sqlite3_close_v2(store->db_);
    store->db_ = nullptr;
    if (salvageable) salvaged = Salvage(path);
    if (!MoveAside(path, &store->movedAside_, error)) return nullptr;
    const std::string kept =
        salvaged.rows.empty() ? std::string() : FormatText(" with the {0} entries that still read", salvaged.rows.size());
    Log::Warning(FormatText("Settings file {0} is not a sound settings database ({1}); moved it to {2} and started "
                            "a fresh store{3}",
                            path, result.reason, store->movedAside_, kept));
    result = OpenWaiting(path, &store->db_);
  }
  if (result.check != Check::Sound) {
    *error = FormatText("cannot open the settings file {0}: {1}", path, result.reason);
    return nullptr;
  }
  if (!store->Prepare(error)) return nullptr;
  store->Restore(salvaged);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
  std::string error;
  std::unique_ptr<SettingsStore> store = Open(":memory:", &error);
  if (store == nullptr) Log::Error(FormatText("In-memory settings store failed: {0}", error));
  return store;
}

bool SettingsStore::Prepare(std::string* error) {
  // Every commit tells the browser build's page to copy the saves to IndexedDB. The hook runs just
  // before the commit ends; the copy reads the files later, from the page's event loop.
  sqlite3_commit_hook(
      db_,
      [](void*) {
        SavesCommitted();
        return 0;
      },
      nullptr);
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

void SettingsStore::Restore(const SalvagedRows& salvaged) {
  if (salvaged.rows.empty()) return;
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  for (const auto& [key, value] : salvaged.rows) {
    StatementScope scope(set_);
    if (BindKey(set_, key) && sqlite3_bind_value(set_, 2, value) == SQLITE_OK) sqlite3_step(set_);
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error(FormatText("Settings store {0}: the entries read from the damaged file could not be written: {1}",
                          path_, sqlite3_errmsg(db_)));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool SettingsStore::RecoverFromDamage(int code) {
  if (!IsDamage(code) || path_ == ":memory:") return false;
  // What the connection can still read (its writes sit in the log) goes into the fresh store, with
  // each value's own type: only what the damage made unreadable stays behind in the copy.
  SalvagedRows kept;
  ReadRows(db_, &kept);
  FinalizeStatements();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  std::string error;
  std::string aside;
  if (MoveAside(path_, &aside, &error)) {
    movedAside_ = aside;
    Log::Warning(
        FormatText("Settings file {0} turned out damaged when written ({1}); moved it to {2} and started a "
                   "fresh store with the {3} entries still readable",
                   path_, sqlite3_errstr(code), aside, kept.rows.size()));
    if (OpenWaiting(path_, &db_).check == Check::Sound && Prepare(&error)) {
      Restore(kept);
      return true;
    }
    error = "the fresh store could not be opened";
  }
  // The game goes on with a store that keeps nothing rather than with none at all.
  Log::Error(FormatText("Settings file {0} is damaged and {1}; settings are not kept from now on", path_, error));
  lostFile_ = true;
  FinalizeStatements();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  sqlite3_open(":memory:", &db_);
  sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, value NOT NULL)", nullptr, nullptr, nullptr);
  Prepare(&error);
  return false;
}

int SettingsStore::Apply(std::string_view key, const Unsaved& change) {
  if (change.kind == Unsaved::Kind::Removed) {
    StatementScope scope(delete_);
    return BindKey(delete_, key) ? sqlite3_step(delete_) : SQLITE_MISUSE;
  }
  StatementScope scope(set_);
  const bool bound = BindKey(set_, key) && (change.kind == Unsaved::Kind::Int
                                                ? sqlite3_bind_int64(set_, 2, change.intValue) == SQLITE_OK
                                                : BindText(set_, 2, change.text));
  return bound ? sqlite3_step(set_) : SQLITE_MISUSE;
}

bool SettingsStore::Change(std::string_view key, Unsaved change) {
  if (batchDepth_ == 0 && !HasUnsavedWrites()) {
    int code = Apply(key, change);
    if (code != SQLITE_DONE && RecoverFromDamage(code)) code = Apply(key, change);
    if (code == SQLITE_DONE) return true;
    // Once the file is lost for good that was said already; the change still goes into the
    // store in memory, so that the rest of the run sees it.
    if (!lostFile_) Log::Error(FormatText("Settings store {0}: write failed: {1}", path_, sqlite3_errmsg(db_)));
  }
  auto found = unsaved_.find(key);
  if (found == unsaved_.end()) {
    unsaved_.emplace(std::string(key), std::move(change));
  } else {
    found->second = std::move(change);
  }
  return batchDepth_ > 0 || CommitUnsaved();
}

bool SettingsStore::CommitUnsaved() {
  if (unsaved_.empty() && !unsavedDeleteAll_) return true;
  for (int attempt = 0;; ++attempt) {
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && unsavedDeleteAll_) {
      StatementScope scope(deleteAll_);
      code = sqlite3_step(deleteAll_);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    for (auto it = unsaved_.begin(); code == SQLITE_OK && it != unsaved_.end(); ++it) {
      code = Apply(it->first, it->second);
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
      const size_t count = unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0);
      unsaved_.clear();
      unsavedDeleteAll_ = false;
      if (reportedUnsaved_) {
        Log::Info(FormatText("Settings store {0}: the {1} changes kept in memory are saved now", path_, count));
      }
      reportedUnsaved_ = false;
      return true;
    }
    const std::string reason = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (attempt == 0 && RecoverFromDamage(code)) continue;
    if (!reportedUnsaved_ && !lostFile_) {
      Log::Warning(FormatText("Settings store {0}: cannot save ({1}); {2} changes are kept in memory and tried "
                              "again at the next write, at the level's end and at quit",
                              path_, reason, unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0)));
      reportedUnsaved_ = true;
    }
    return false;
  }
}

void SettingsStore::BeginBatch() {
  if (batchDepth_++ > 0) return;
  batchRolledBack_ = false;
  beforeBatch_ = unsaved_;
  beforeBatchDeleteAll_ = unsavedDeleteAll_;
}

bool SettingsStore::EndBatch(bool commit) {
  if (batchDepth_ == 0) return false;
  if (!commit) batchRolledBack_ = true;
  if (--batchDepth_ > 0) return true;  // the outermost batch decides
  if (batchRolledBack_) {
    unsaved_ = std::move(beforeBatch_);
    unsavedDeleteAll_ = beforeBatchDeleteAll_;
    beforeBatch_.clear();
    return false;
  }
  beforeBatch_.clear();
  return CommitUnsaved();
}

const SettingsStore::Unsaved* SettingsStore::FindUnsaved(std::string_view key, bool* goneInFile) const {
  *goneInFile = unsavedDeleteAll_;
  if (unsaved_.empty()) return nullptr;
  const auto found = unsaved_.find(key);
  return found != unsaved_.end() ? &found->second : nullptr;
}

bool SettingsStore::Run(sqlite3_stmt* statement, const char* what) const {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return true;
  Log::Error(FormatText("Settings store {0}: {1} failed: {2}", path_, what, sqlite3_errmsg(db_)));
  return false;
}

bool SettingsStore::HasKey(std::string_view key) const {
  bool gone = false;
  if (const Unsaved* change = FindUnsaved(key, &gone)) return change->kind != Unsaved::Kind::Removed;
  if (gone) return false;
  StatementScope scope(has_);
  return BindKey(has_, key) && sqlite3_step(has_) == SQLITE_ROW;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  int value = 0;
  return ReadInt(key, &value) == IntEntry::Int ? value : defaultValue;
}

SettingsStore::IntEntry SettingsStore::ReadInt(std::string_view key, int* value) const {
  sqlite3_int64 stored = 0;
  bool gone = false;
  if (const Unsaved* change = FindUnsaved(key, &gone)) {
    if (change->kind == Unsaved::Kind::Removed) return IntEntry::Missing;
    if (change->kind == Unsaved::Kind::Text) return IntEntry::NotAnInt;
    stored = change->intValue;
  } else {
    if (gone) return IntEntry::Missing;
    StatementScope scope(get_);
    if (!BindKey(get_, key) || sqlite3_step(get_) != SQLITE_ROW) return IntEntry::Missing;
    if (sqlite3_column_type(get_, 0) != SQLITE_INTEGER) return IntEntry::NotAnInt;
    stored = sqlite3_column_int64(get_, 0);
  }
  if (stored < INT_MIN || stored > INT_MAX) return IntEntry::NotAnInt;
  *value = static_cast<int>(stored);
  return IntEntry::Int;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  bool gone = false;
  if (const Unsaved* change = FindUnsaved(key, &gone)) {
    return change->kind == Unsaved::Kind::Text ? change->text : std::string(defaultValue);
  }
  StatementScope scope(get_);
  if (gone || !BindKey(get_, key) || sqlite3_step(get_) != SQLITE_ROW ||
      sqlite3_column_type(get_, 0) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  return ColumnText(get_, 0);
}

bool SettingsStore::SetInt(std::string_view key, int value) { return Change(key, {Unsaved::Kind::Int, value, {}}); }

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  return Change(key, {Unsaved::Kind::Text, 0, std::string(value)});
}

bool SettingsStore::CopyEntry(std::string_view from, std::string_view to) {
  if (batchDepth_ == 0 && !HasUnsavedWrites()) {
    StatementScope scope(copy_);
    if (!BindKey(copy_, from) || !BindText(copy_, 2, to) || !Run(copy_, "copy")) return false;
    return sqlite3_changes(db_) > 0;
  }
  // While changes wait in memory the copy waits with them; a stored real or blob goes as its text.
  bool gone = false;
  if (const Unsaved* change = FindUnsaved(from, &gone)) {
    if (change->kind == Unsaved::Kind::Removed) return false;
    Change(to, *change);
    return true;
  }
  StatementScope scope(get_);
  if (gone || !BindKey(get_, from) || sqlite3_step(get_) != SQLITE_ROW) return false;
  Unsaved copy = sqlite3_column_type(get_, 0) == SQLITE_INTEGER
                     ? Unsaved{Unsaved::Kind::Int, sqlite3_column_int64(get_, 0), {}}
                     : Unsaved{Unsaved::Kind::Text, 0, ColumnText(get_, 0)};
  Change(to, std::move(copy));
  return true;
}

bool SettingsStore::DeleteKey(std::string_view key) { return Change(key, {Unsaved::Kind::Removed, 0, {}}); }

bool SettingsStore::DeleteAll() {
  if (batchDepth_ == 0 && !HasUnsavedWrites()) {
    StatementScope scope(deleteAll_);
    if (Run(deleteAll_, "delete all")) return true;
  }
  unsaved_.clear();
  unsavedDeleteAll_ = true;
  return batchDepth_ > 0 || CommitUnsaved();
}

bool SettingsStore::Flush() {
  // A batch still open is written at its end, not half of it now.
  if (batchDepth_ > 0) return true;
  if (!CommitUnsaved()) return false;
  int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code == SQLITE_OK) {
    SavesCommitted();  // the log's pages moved into the file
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
  auto change = unsaved_.begin();
  // The file's rows (none after a delete-all still waiting) merged by key with the waiting changes.
  const auto addChange = [&entries](const std::pair<const std::string, Unsaved>& waiting) {
    if (waiting.second.kind == Unsaved::Kind::Removed) return;
    SettingsEntry entry;
    entry.key = waiting.first;
    entry.isInt = waiting.second.kind == Unsaved::Kind::Int;
    entry.intValue = waiting.second.intValue;
    entry.text = waiting.second.text;
    entries.push_back(std::move(entry));
  };
  StatementScope scope(list_);
  while (!unsavedDeleteAll_ && sqlite3_step(list_) == SQLITE_ROW) {
    SettingsEntry entry;
    entry.key = ColumnText(list_, 0);
    for (; change != unsaved_.end() && change->first < entry.key; ++change) addChange(*change);
    if (change != unsaved_.end() && change->first == entry.key) {
      addChange(*change++);
      continue;
    }
    if (sqlite3_column_type(list_, 1) == SQLITE_INTEGER) {
      entry.isInt = true;
      entry.intValue = sqlite3_column_int64(list_, 1);
    } else {
      entry.text = ColumnText(list_, 1);
    }
    entries.push_back(std::move(entry));
  }
  for (; change != unsaved_.end(); ++change) addChange(*change);
  return entries;
}

}  // namespace engine
