// Arbitrary bytes as the analytics file: the bridge reads the stored events and appends one, moving
// a damaged file aside, never failing the game and never losing the event.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Application.h"
#include "services/ToviBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearScratch();
  engine::Application::SetPersistentDataPath(fuzz::Scratch().string());
  fuzz::WriteFile(fuzz::Scratch() / "analytics.db", data, size);
  ToviBridge bridge;
  bridge.StoredProgressionEvents();
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "3", 0);
  // The new event is kept: last in the file, or first in a fresh one beside a damaged file moved
  // aside (which keeps the older events).
  const std::vector<ProgressionEvent> after = bridge.StoredProgressionEvents();
  if (after.empty() || after.back().progression != "3" || after.back().status != ProgressionStatus::Start) {
    __builtin_trap();
  }
  bridge.Close();
  return 0;
}
