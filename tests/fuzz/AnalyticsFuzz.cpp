// Arbitrary bytes as the analytics file: the bridge reads the stored events and appends one, moving
// a damaged file aside, and never fails the game.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/core/Application.h"
#include "services/ToviBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ClearScratch();
  engine::Application::SetPersistentDataPath(fuzz::Scratch().string());
  fuzz::WriteFile(fuzz::Scratch() / "analytics.db", data, size);
  ToviBridge bridge;
  const size_t before = bridge.StoredProgressionEvents().size();
  bridge.TrackProgressionEvent(ProgressionStatus::Start, "3", 0);
  if (bridge.StoredProgressionEvents().size() != before + 1) __builtin_trap();  // nothing lost
  bridge.Close();
  return 0;
}
