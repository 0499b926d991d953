#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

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
class SettingsStore {
 public:
  // Opens (or creates) the store at `path`. A file that is not a sound settings database (garbage,
  // truncated, another schema, a directory) is renamed to "<path>.corrupt-<YYYYmmdd-HHMMSS>[-N]",
  // a warning names both files, and a fresh store starts in its place. Returns null with *error
  // set when the file cannot be opened or created at all (missing or read-only folder, I/O error,
  // locked by another process).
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
  // Writes return false (and log an error) when the database refuses the write.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  // Copies the stored value of `from`, whatever its type, to `to` (replacing what `to` held).
  // False when `from` is absent or the write fails.
  bool CopyEntry(std::string_view from, std::string_view to);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Checkpoints the write-ahead log into the database file and syncs it.
  bool Flush();

  // Every entry, ordered by key.
  std::vector<SettingsEntry> Entries() const;

  const std::string& Path() const { return path_; }
  // Where a bad file found by Open was moved; empty when there was none.
  const std::string& MovedAsidePath() const { return movedAside_; }

 private:
  SettingsStore() = default;
  bool Prepare(std::string* error);
  bool Run(sqlite3_stmt* statement, const char* what) const;
  // One write of `set_` bound by `bind`; damage that only the write finds (the file opened and
  // checked well) is handled as at opening, and the write is tried once more on the fresh store.
  template <class Bind>
  bool Write(const Bind& bind);
  bool RecoverFromDamage(int code);
  void FinalizeStatements();

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string movedAside_;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* copy_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
};

}  // namespace engine
