// Arbitrary bytes as analytics.db in the data folder. Whatever the file holds, the bridge reads
// what it can, a file it moves aside keeps the original bytes, someone else's database (one that
// reads, holds something, and not our table) is moved aside rather than written into, and a new
// event is kept in order after everything already stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/ToviBridge.h"

namespace {

FuzzFolder* folder = nullptr;

// Whether `data` reads as a database that holds something but no events table of ours. Read from
// a copy in memory, so that the file the bridge opens stays untouched.
bool IsForeignDatabase(const uint8_t* data, size_t size) {
  sqlite3* db = nullptr;
  bool foreign = false;
  unsigned char* copy = size > 0 ? static_cast<unsigned char*>(sqlite3_malloc64(size)) : nullptr;
  if (copy != nullptr && sqlite3_open(":memory:", &db) == SQLITE_OK) {
    std::memcpy(copy, data, size);
    const unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY;
    const int code = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(size),
                                         static_cast<sqlite3_int64>(size), flags);
    copy = nullptr;  // the connection owns it now, whatever the result
    sqlite3_stmt* count = nullptr;
    if (code == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*), count(*) FILTER (WHERE name = 'progression_events') FROM sqlite_schema",
                           -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
      foreign = sqlite3_column_int(count, 0) > 0 && sqlite3_column_int(count, 1) == 0;
    }
    sqlite3_finalize(count);
  }
  sqlite3_free(copy);
  sqlite3_close(db);
  return foreign;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Quiet unless asked: a log line per input would cost more than the input.
  engine::Log::SetEcho(std::getenv("FUZZ_VERBOSE") != nullptr);
  static FuzzFolder instance;  // removed with what it holds when the run exits
  folder = &instance;
  engine::Application::SetPersistentDataPath(folder->Path().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder->Empty();
  const std::filesystem::path path = folder->Path() / "analytics.db";
  WriteBytes(path, data, size);

  const bool foreign = IsForeignDatabase(data, size);

  ToviBridge bridge;
  const std::vector<ProgressionEvent> before = bridge.StoredProgressionEvents();
  bool movedAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder->Path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("analytics.db.corrupt-", 0) == 0 && name.find("-journal") == std::string::npos &&
        name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
      FUZZ_CHECK(ReadBytes(entry.path()) == std::string(reinterpret_cast<const char*>(data), size));
      movedAside = true;
    }
  }
  FUZZ_CHECK(movedAside || !foreign);

  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "fuzz-level", 42);
  const std::vector<ProgressionEvent> after = bridge.StoredProgressionEvents();
  FUZZ_CHECK(!after.empty());
  const ProgressionEvent& last = after.back();
  FUZZ_CHECK(last.progression == "fuzz-level" && last.score == 42 && last.status == ProgressionStatus::Complete);
  for (size_t i = 0; i + 1 < after.size(); ++i) FUZZ_CHECK(after[i].id < last.id);
  return 0;
}
