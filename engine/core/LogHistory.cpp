/*
 * Keeps recent log messages in a ring buffer: Capture appends until the ring is full, then
 * overwrites the oldest entry, and the readers index from the oldest one.
 */
#include "engine/core/LogHistory.h"

#include "engine/core/Time.h"

namespace engine {

LogHistory::State& LogHistory::Get() {
  static State state;
  return state;
}

size_t LogHistory::Count() { return Get().ring.size(); }

const LogEntry& LogHistory::At(size_t i) {
  State& s = Get();
  // Needs a non-empty ring and i below Count(). With a full ring of four and head 1, At(0) reads
  // slot 1 and At(3) reads slot 0, the newest.
  return s.ring[(s.head + i) % s.ring.size()];
}

const LogEntry* LogHistory::Newest() {
  State& s = Get();
  return s.ring.empty() ? nullptr : &At(s.ring.size() - 1);
}

uint64_t LogHistory::TotalCount() { return Get().total; }
uint64_t LogHistory::TotalCount(LogType type) { return Get().byType[static_cast<int>(type)]; }
uint64_t LogHistory::FirstSequence() { return Get().ring.empty() ? 0 : At(0).sequence; }

void LogHistory::Capture(LogType type, std::string_view text) {
  State& s = Get();
  LogEntry* entry = nullptr;
  if (s.ring.size() < s.capacity) {
    if (s.ring.capacity() == 0) s.ring.reserve(s.capacity);
    entry = &s.ring.emplace_back();
  } else {
    // The ring is full: head is the oldest entry, so it is reused and the next one becomes the
    // oldest.
    entry = &s.ring[s.head];
    s.head = (s.head + 1) % s.ring.size();
  }
  entry->sequence = ++s.total;
  entry->type = type;
  entry->frame = Time::FrameCount();
  entry->time = Time::RealtimeSinceStartup();
  entry->text.assign(text.data(), text.size());
  ++s.byType[static_cast<int>(type)];
}

void LogHistory::ResetForTesting(size_t capacity) {
  State& s = Get();
  s = State{};
  s.capacity = capacity == 0 ? 1 : capacity;
}

}  // namespace engine
