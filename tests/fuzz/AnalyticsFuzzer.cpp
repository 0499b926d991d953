// Arbitrary bytes as analytics.db in the data folder. Whatever the file holds, the bridge reads
// what it can, a file it moves aside keeps the original bytes, and a new event is kept in order
// after everything already stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "services/ToviBridge.h"

namespace {
FuzzFolder* folder = nullptr;
}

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

  ToviBridge bridge;
  const std::vector<ProgressionEvent> before = bridge.StoredProgressionEvents();
  for (const auto& entry : std::filesystem::directory_iterator(folder->Path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("analytics.db.corrupt-", 0) == 0 && name.find("-journal") == std::string::npos &&
        name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
      FUZZ_CHECK(ReadBytes(entry.path()) == std::string(reinterpret_cast<const char*>(data), size));
    }
  }

  bridge.TrackProgressionEvent(ProgressionStatus::Complete, "fuzz-level", 42);
  const std::vector<ProgressionEvent> after = bridge.StoredProgressionEvents();
  FUZZ_CHECK(!after.empty());
  const ProgressionEvent& last = after.back();
  FUZZ_CHECK(last.progression == "fuzz-level" && last.score == 42 && last.status == ProgressionStatus::Complete);
  for (size_t i = 0; i + 1 < after.size(); ++i) FUZZ_CHECK(after[i].id < last.id);
  return 0;
}
