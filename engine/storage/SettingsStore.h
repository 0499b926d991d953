#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

struct SalvagedRows;

// One entry of the store, as read back for listings (the console, --print-settings).
struct SettingsEntry {
  std::string key;
  bool isInt = false;
  long long intValue = 0;  // when isInt
  std::string text;        // when !isInt
};

// A persistent key-value store over SQLite: one table settings(key TEXT PRIMARY KEY, value NOT
// NULL), integers stored as INTEGER and texts as TEXT. The file runs in WAL mode and every write
// is its own committed transaction, so a value is safe from a killed process once the call returns;
// Flush() checkpoints the log into the main file. Keys are only ever bound as statement
// parameters. Used from one thread.
//
// Writes that belong together (a purchase: the money and the step it buys) go in a batch
// (SettingsTransaction): they reach the file in one transaction or not at all. A write the file
// refuses (a full disk, an I/O error) is not lost: it is kept in memory, every read sees it, and it
// is tried again, with everything else kept, at the next write and at every Flush().
class SettingsStore {
 public:
  // Opens (or creates) the store at `path`. A file that is not a sound settings database (garbage,
  // truncated, another schema, a directory) is renamed to "<path>.corrupt-<YYYYmmdd-HHMMSS>[-N]",
  // a warning names both files, and a fresh store starts in its place with every row of our table
  // that still reads in the damaged file (a damaged key index loses nothing). An empty (0-byte)
  // file is used in place with a warning. Returns null with *error set when the file cannot be
  // opened or created at all (missing or read-only folder, I/O error, locked by another process),
  // or when it or its log is a FIFO, a socket or a device (SQLite would wait on a FIFO for ever).
  static std::unique_ptr<SettingsStore> Open(const std::string& path, std::string* error);
  // A store that lives in memory only.
  static std::unique_ptr<SettingsStore> OpenInMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A missing key, a text entry or an integer outside int's range gives the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // What an entry read as an integer holds: nothing, an int (in *value), or something else (a
  // text, a real, a blob, an integer beyond int's range).
  enum class IntEntry { Missing, Int, NotAnInt };
  IntEntry ReadInt(std::string_view key, int* value) const;
  // A missing key or an integer entry gives the default.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // Writes return false (and log) when the database refuses the write; the change is then kept in
  // memory (HasUnsavedWrites). Inside a batch they return true: the batch's end writes them.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  // Copies the stored value of `from`, whatever its type, to `to` (replacing what `to` held).
  // False when `from` is absent or the write fails.
  bool CopyEntry(std::string_view from, std::string_view to);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Writes what is kept in memory, then checkpoints the write-ahead log into the database file and
  // syncs it. Inside a batch it does nothing: the batch's end writes.
  bool Flush();

  // Batches nest; the outermost one's end writes (or drops) everything written since its start.
  // Use them through SettingsTransaction.
  void BeginBatch();
  // `commit`: write the batch, false when the file refused it (it is then kept in memory). Not
  // `commit`: drop every change of the batch (an inner batch dropping drops the outermost).
  bool EndBatch(bool commit);
  // Changes that are not in the file: refused by it and kept in memory, or, once the file turned
  // out damaged past recovery, everything from then on.
  bool HasUnsavedWrites() const { return !unsaved_.empty() || unsavedDeleteAll_ || lostFile_; }

  // Every entry, ordered by key.
  std::vector<SettingsEntry> Entries() const;

  const std::string& Path() const { return path_; }
  // Where a bad file found by Open was moved; empty when there was none.
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  SettingsStore() = default;
  // A change of one key not yet in the file.
  struct Unsaved {
    enum class Kind { Int, Text, Removed } kind;
    long long intValue = 0;
    std::string text;
  };
  using UnsavedMap = std::map<std::string, Unsaved, std::less<>>;

  bool Prepare(std::string* error);
  bool Run(sqlite3_stmt* statement, const char* what) const;
  // One change into the file; SQLite's result code.
  int Apply(std::string_view key, const Unsaved& change);
  // A write: straight into the file when nothing waits, else joining what waits. Damage that only
  // the write finds (the file opened and checked well) is handled as at opening, and the write is
  // tried once more on the fresh store.
  bool Change(std::string_view key, Unsaved change);
  // Everything kept in memory, in one transaction.
  bool CommitUnsaved();
  // The waiting change of `key`, if any; *goneInFile when a delete-all waits (the file's row does
  // not count).
  const Unsaved* FindUnsaved(std::string_view key, bool* goneInFile) const;
  bool RecoverFromDamage(int code);
  // The rows into the open store, in one transaction (a later row of a key replaces an earlier).
  void Restore(const SalvagedRows& salvaged);
  void FinalizeStatements();

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string movedAside_;
  UnsavedMap unsaved_;
  bool unsavedDeleteAll_ = false;
  bool reportedUnsaved_ = false;
  bool lostFile_ = false;
  int batchDepth_ = 0;
  bool batchRolledBack_ = false;
  UnsavedMap beforeBatch_;  // what waited when the batch began: a dropped batch goes back to it
  bool beforeBatchDeleteAll_ = false;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* copy_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
};

// Writes of the settings store that belong together, committed as one: Commit() writes them, and
// a scope left without it (an exception, an early return) drops them. A process killed inside the
// scope leaves the file as it was before it.
class SettingsTransaction {
 public:
  explicit SettingsTransaction(SettingsStore& store) : store_(&store) { store_->BeginBatch(); }
  ~SettingsTransaction() {
    if (store_ != nullptr) store_->EndBatch(false);
  }
  SettingsTransaction(const SettingsTransaction&) = delete;
  SettingsTransaction& operator=(const SettingsTransaction&) = delete;

  // False when the file refused the writes; they are kept in memory and tried again.
  bool Commit() { return store_ != nullptr && std::exchange(store_, nullptr)->EndBatch(true); }

 private:
  SettingsStore* store_;
};

}  // namespace engine
