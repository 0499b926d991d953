#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
CoroutineScheduler* g_active = nullptr;
}

CoroutineScheduler::CoroutineScheduler() {
  slots_.resize(1);  // slot 0 is the null handle
  g_active = this;
}

CoroutineScheduler::~CoroutineScheduler() {
  for (Slot& s : slots_) {
    if (s.inUse && s.handle) s.handle.destroy();
  }
  if (g_active == this) g_active = nullptr;
}

CoroutineScheduler* CoroutineScheduler::Active() { return g_active; }

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine coroutine) {
  auto handle = coroutine.Release();
  if (!handle) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    handle.destroy();
    Log::Error(FormatText("Coroutine couldn't be started because the game object '{0}' is inactive",
                          owner.gameObject().name));
    return {};
  }
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.handle = handle;
  s.owner = &owner;
  s.wait = WaitKind::None;
  s.inUse = true;
  s.stopRequested = false;
  handle.promise().slot = index;
  s.olderOfOwner = owner.newestCoroutine_;
  owner.newestCoroutine_ = index;
  ++running_;
  const CoroutineHandle result{index, s.generation};
  Resume(index);  // runs up to its first wait
  return result;
}

bool CoroutineScheduler::IsRunning(CoroutineHandle h) const {
  return h.slot != 0 && h.slot < slots_.size() && slots_[h.slot].inUse && slots_[h.slot].generation == h.generation;
}

void CoroutineScheduler::Wait(uint32_t slot, WaitKind kind, double wakeTime, CoroutineHandle target) {
  Slot& s = slots_[slot];
  s.wait = kind;
  s.wakeTime = wakeTime;
  // ResumeFrame compares this with its own frame number to hold back waits begun in the same
  // frame.
  s.waitFrame = frame_;
  s.target = target;
  const CoroutineHandle entry{slot, s.generation};
  switch (kind) {
    case WaitKind::NextFrame: nextFrame_.push_back(entry); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(entry); break;
    case WaitKind::Seconds:
    case WaitKind::RealSeconds: timed_.push_back(entry); break;
    case WaitKind::Sequence: waitingOnSequence_.push_back(entry); break;
    case WaitKind::None: break;
  }
}

void CoroutineScheduler::Resume(uint32_t index) {
  Slot& s = slots_[index];
  s.wait = WaitKind::None;
  s.running = true;
  // Resumes can nest, for example when a sequence starts another, so the previous scheduler is put
  // back rather than cleared.
  CoroutineScheduler* previous = g_active;
  g_active = this;
  s.handle.resume();
  g_active = previous;
  Slot& after = slots_[index];  // the vector may have grown while it ran
  after.running = false;
  if (after.handle.done() || after.stopRequested) Finish(index);
}

void CoroutineScheduler::Finish(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.inUse) return;
  if (s.running) {  // stopped from inside itself: finish once it suspends
    s.stopRequested = true;
    return;
  }
  const CoroutineHandle finished{index, s.generation};
  s.handle.destroy();
  s.handle = {};
  Unlink(index);
  s.inUse = false;
  s.wait = WaitKind::None;
  ++s.generation;
  free_.push_back(index);
  --running_;
  WakeWaitersOf(finished);
}

bool CoroutineScheduler::IsWaiting(CoroutineHandle entry, WaitKind kind) const {
  const Slot& s = slots_[entry.slot];
  return s.inUse && s.generation == entry.generation && s.wait == kind;
}

// Resumes waiters at once, within the call that finished the sequence, and drops stale entries on
// the way. An entry is erased before its Resume, because the resumed code can add to or shrink the
// list.
void CoroutineScheduler::WakeWaitersOf(CoroutineHandle finished) {
  for (size_t i = 0; i < waitingOnSequence_.size();) {
    const CoroutineHandle w = waitingOnSequence_[i];
    const bool waiting = IsWaiting(w, WaitKind::Sequence);
    if (waiting && slots_[w.slot].target == finished) {
      waitingOnSequence_.erase(waitingOnSequence_.begin() + static_cast<std::ptrdiff_t>(i));
      Resume(w.slot);
      i = 0;  // the list may have changed
    } else if (!waiting) {
      waitingOnSequence_.erase(waitingOnSequence_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void CoroutineScheduler::Stop(CoroutineHandle h) {
  if (IsRunning(h)) Finish(h.slot);
}

void CoroutineScheduler::StopAll(Component& owner) {
  // Newest first; Finish takes each out of the owner's list.
  while (owner.newestCoroutine_ != 0) {
    const uint32_t index = owner.newestCoroutine_;
    if (slots_[index].running) {
      slots_[index].stopRequested = true;
      Unlink(index);
      continue;
    }
    Finish(index);
  }
}

void CoroutineScheduler::Unlink(uint32_t index) {
  Slot& s = slots_[index];
  if (s.owner) {
    uint32_t* link = &s.owner->newestCoroutine_;
    while (*link != 0 && *link != index) link = &slots_[*link].olderOfOwner;
    if (*link == index) *link = s.olderOfOwner;
  }
  s.owner = nullptr;
  s.olderOfOwner = 0;
}

void CoroutineScheduler::ReportFailure(uint32_t slot, const char* what) {
  const Slot& s = slots_[slot];
  if (s.owner) {
    Runtime::LogHookFailure(*s.owner, "a timed sequence", what);
  } else {
    Log::Error(FormatText("A timed sequence failed: {0}", what));
  }
}

void CoroutineScheduler::DrainList(std::vector<CoroutineHandle>& list, std::vector<CoroutineHandle>& swap,
                                   WaitKind kind) {
  swap.clear();
  std::swap(list, swap);  // waits made while resuming go to the fresh list
  for (CoroutineHandle entry : swap) {
    if (IsWaiting(entry, kind)) Resume(entry.slot);
  }
}

void CoroutineScheduler::ResumeFrame(int64_t frame, double scaledTime, double unscaledTime) {
  // The clocks are set before anything resumes, since a resumed sequence computes new deadlines
  // from them.
  frame_ = frame;
  scaledNow_ = scaledTime;
  unscaledNow_ = unscaledTime;
  nextFrameSwap_.clear();
  std::swap(nextFrame_, nextFrameSwap_);  // waits made while resuming go to the fresh list
  for (CoroutineHandle entry : nextFrameSwap_) {
    if (!IsWaiting(entry, WaitKind::NextFrame)) continue;
    if (slots_[entry.slot].waitFrame >= frame_) {
      nextFrame_.push_back(entry);  // began waiting this frame
    } else {
      Resume(entry.slot);
    }
  }

  timedSwap_.clear();
  std::swap(timed_, timedSwap_);
  for (CoroutineHandle entry : timedSwap_) {
    const bool scaled = IsWaiting(entry, WaitKind::Seconds);
    if (!scaled && !IsWaiting(entry, WaitKind::RealSeconds)) continue;
    const double now = scaled ? scaledNow_ : unscaledNow_;
    const Slot& s = slots_[entry.slot];
    // The frame test makes even Seconds(0) wait for a later frame, and covers waits added by the
    // next-frame pass above. The small tolerance stops rounding in the summed time from delaying a
    // wake by a whole frame.
    if (s.waitFrame < frame_ && now + 1e-9 >= s.wakeTime) {
      Resume(entry.slot);
    } else {
      timed_.push_back(entry);
    }
  }
}

// A sequence that waits for the end of frame again while being drained lands in the fresh list and
// resumes at the next call.
void CoroutineScheduler::ResumeEndOfFrame() { DrainList(endOfFrame_, endOfFrameSwap_, WaitKind::EndOfFrame); }

}  // namespace engine
