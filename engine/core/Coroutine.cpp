#include "engine/core/Coroutine.h"

#include <new>
#include <stdexcept>
#include <string>

#include "engine/core/CoroutineScheduler.h"

namespace engine {

namespace {
// Address sanitizer builds take every frame from the heap, so a frame used after its end is still
// caught there instead of being hidden by reuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB; larger ones use the heap

// Overlays the start of a released frame, so the free lists need no memory of their own.
struct FreeFrame {
  FreeFrame* next;
};
// Plain pointers with no destructor: a frame released during process exit still finds its list.
thread_local FreeFrame* t_freeFrames[kPooledClasses];

// Rounds up to whole granules: 100 bytes gives (100 + 63) / 64 = 2, a 128-byte block stored in
// list index 1.
std::size_t FrameClass(std::size_t size) { return (size + kFrameGranule - 1) / kFrameGranule; }
}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (!kPoolFrames || c == 0 || c > kPooledClasses) return ::operator new(size);
  FreeFrame*& head = t_freeFrames[c - 1];
  if (FreeFrame* frame = head) {
    head = frame->next;
    return frame;
  }
  // Allocates the full class size, not just the requested bytes, because the block may later be
  // reused for any frame of the same class.
  return ::operator new(c* kFrameGranule);
}

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  // This test must match the one in operator new, so that a block which came from the heap at its
  // exact size never enters a pool list.
  if (!kPoolFrames || c == 0 || c > kPooledClasses) {
    ::operator delete(frame);
    return;
  }
  auto* free = static_cast<FreeFrame*>(frame);
  free->next = t_freeFrames[c - 1];
  t_freeFrames[c - 1] = free;
}

// Rethrows the current exception to learn its type. The message is copied into text because the
// exception object may be gone once the handler ends. After this returns, the coroutine goes to
// its final suspend point, where the scheduler sees it as done and finishes it.
void Coroutine::promise_type::unhandled_exception() {
  const char* what = "unknown failure";
  std::string text;
  try {
    throw;
  } catch (const std::exception& e) {
    text = e.what();
    what = text.c_str();
  } catch (...) {
  }
  if (CoroutineScheduler* s = CoroutineScheduler::Active()) s->ReportFailure(slot, what);
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

namespace {
CoroutineScheduler& ActiveScheduler() {
  CoroutineScheduler* s = CoroutineScheduler::Active();
  if (!s) throw std::logic_error("a sequence waited outside a running runtime");
  return *s;
}
}  // namespace

void NextFrame::await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const {
  ActiveScheduler().Wait(handle.promise().slot, WaitKind::NextFrame, 0);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const {
  ActiveScheduler().Wait(handle.promise().slot, WaitKind::EndOfFrame, 0);
}

void Seconds::await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const {
  CoroutineScheduler& s = ActiveScheduler();
  // The wait is stored as a deadline on the scaled clock: Seconds(0.5f) begun at 10.0 wakes once
  // that clock reaches 10.5.
  s.Wait(handle.promise().slot, WaitKind::Seconds, s.ScaledNow() + seconds);
}

void RealSeconds::await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const {
  CoroutineScheduler& s = ActiveScheduler();
  s.Wait(handle.promise().slot, WaitKind::RealSeconds, s.UnscaledNow() + seconds);
}

// A null or stale handle counts as finished, so awaiting it carries on without suspending.
bool CoroutineHandle::await_ready() const noexcept {
  CoroutineScheduler* s = CoroutineScheduler::Active();
  return !s || !s->IsRunning(*this);
}

void CoroutineHandle::await_suspend(std::coroutine_handle<Coroutine::promise_type> waiter) const {
  ActiveScheduler().Wait(waiter.promise().slot, WaitKind::Sequence, 0, *this);
}

}  // namespace engine
