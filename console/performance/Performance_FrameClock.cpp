/*
 * Measures the real time between frame starts with one clock shared by all callers. Attach
 * registers it with a runtime, PollEvents takes a reading each time it is polled, and
 * UnscaledDeltaTime hands out the latest span. It serves one runtime at a time.
 */
#include "console/performance/Performance_FrameClock.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {
// Before every other system, so the span between two readings is the whole frame.
constexpr int kOrder = -100000;
}  // namespace

Performance_FrameClock& Performance_FrameClock::Get() {
  static Performance_FrameClock clock;
  return clock;
}

float Performance_FrameClock::UnscaledDeltaTime() {
  const Performance_FrameClock& c = Get();
  if (c.source_ == Source::WallClock && c.runtime_ && c.measured_) return c.seconds_;
  return engine::Time::UnscaledDeltaTime();
}

void Performance_FrameClock::SetSource(Source source) { Get().source_ = source; }

Performance_FrameClock::Source Performance_FrameClock::GetSource() { return Get().source_; }

void Performance_FrameClock::Attach(engine::Runtime& runtime) {
  Performance_FrameClock& c = Get();
  // Attaching to the same runtime again keeps the last reading and does not register the clock
  // twice.
  if (c.runtime_ == &runtime) return;
  if (c.runtime_) c.runtime_->RemoveSystem(&c);
  c.runtime_ = &runtime;
  // Without this the first span would include the time between the two runtimes.
  c.hasLast_ = false;
  c.measured_ = false;
  runtime.AddSystem(&c, kOrder);
}

void Performance_FrameClock::Detach(engine::Runtime& runtime) {
  Performance_FrameClock& c = Get();
  // A late detach from an earlier runtime must not stop the clock for the current one.
  if (c.runtime_ != &runtime) return;
  runtime.RemoveSystem(&c);
  c.runtime_ = nullptr;
  c.hasLast_ = false;
  c.measured_ = false;
}

void Performance_FrameClock::PollEvents() {
  const auto now = std::chrono::steady_clock::now();
  // The first poll only stores a start; the second gives the first span.
  if (hasLast_) {
    seconds_ = std::chrono::duration<float>(now - last_).count();
    measured_ = true;
  }
  last_ = now;
  hasLast_ = true;
}
