#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/ProgressionEvent.h"
#include "services/ProgressionStatus.h"

struct sqlite3;
struct sqlite3_stmt;

// The publisher services bridge. Nothing is sent anywhere yet: every call is accepted, logged with
// one info line and, for progression events, appended to analytics.db in the data folder so that
// a later sender can take them in order. A file that is not a sound database is moved aside and a
// fresh one started; when the file cannot be written at all the event is only logged.
class ToviBridge {
 public:
  ToviBridge() = default;
  ~ToviBridge();
  ToviBridge(const ToviBridge&) = delete;
  ToviBridge& operator=(const ToviBridge&) = delete;

  void TrackProgressionEvent(ProgressionStatus progressionStatus, std::string progression01, int score);

  // The stored events, oldest first (empty when the file cannot be opened).
  std::vector<ProgressionEvent> StoredProgressionEvents();
  // Closes the file; the next call opens it again (in the data folder of that moment).
  void Close();

 private:
  bool EnsureOpen();
  bool OpenAt(const std::string& path, std::string* error);
  // One row into the open file; SQLite's result code.
  int Insert(ProgressionStatus progressionStatus, const std::string& progression01, int score, const std::string& time);
  static std::string NowText();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string path_;
};
