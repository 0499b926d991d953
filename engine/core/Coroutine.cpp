#include "engine/core/Coroutine.h"

#include <stdexcept>

#include "engine/core/CoroutineScheduler.h"

namespace engine {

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
  s.Wait(handle.promise().slot, WaitKind::Seconds, s.ScaledNow() + seconds);
}

void RealSeconds::await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const {
  CoroutineScheduler& s = ActiveScheduler();
  s.Wait(handle.promise().slot, WaitKind::RealSeconds, s.UnscaledNow() + seconds);
}

bool CoroutineHandle::await_ready() const noexcept {
  CoroutineScheduler* s = CoroutineScheduler::Active();
  return !s || !s->IsRunning(*this);
}

void CoroutineHandle::await_suspend(std::coroutine_handle<Coroutine::promise_type> waiter) const {
  ActiveScheduler().Wait(waiter.promise().slot, WaitKind::Sequence, 0, *this);
}

}  // namespace engine
