#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// One captured log message.
struct LogEntry {
  uint64_t sequence = 0;  // 1 for the first message of the process, counting every message since
  LogType type = LogType::Info;
  int64_t frame = 0;  // Time::FrameCount() when it was written
  double time = 0;    // wall-clock seconds since the process started
  std::string text;
};

// The process's log kept in memory: every message the engine's log writes goes here first (no
// listener needed, so the messages of start-up are kept too). The ring holds the newest
// kCapacity entries; the counts are exact over the whole run, including what the ring dropped.
// Main thread only. Steady-state capture reuses the entries' text buffers and does not allocate.
class LogHistory {
 public:
  static constexpr size_t kCapacity = 2000;

  static size_t Count();                // entries held, at most the capacity
  static const LogEntry& At(size_t i);  // 0 = the oldest held
  static const LogEntry* Newest();      // null when empty
  static uint64_t TotalCount();         // every message captured since start
  static uint64_t TotalCount(LogType type);
  static uint64_t DroppedCount() { return TotalCount() - Count(); }
  // The sequence number of the oldest held entry (0 when empty).
  static uint64_t FirstSequence();

  // Called by Log::Write.
  static void Capture(LogType type, std::string_view text);

  // Tests and benchmarks: forget everything and hold at most `capacity` entries from now on.
  static void ResetForTesting(size_t capacity = kCapacity);

 private:
  struct State {
    std::vector<LogEntry> ring;
    size_t capacity = kCapacity;
    size_t head = 0;  // index of the oldest entry once the ring is full
    uint64_t total = 0;
    uint64_t byType[3] = {0, 0, 0};
  };
  static State& Get();
};

}  // namespace engine
