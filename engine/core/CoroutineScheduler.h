#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;

// Runs the timed sequences of one runtime. Sequences live in slots that are reused, and the wait
// lists are swapped rather than rebuilt, so a steady frame allocates nothing.
class CoroutineScheduler {
 public:
  CoroutineScheduler();
  ~CoroutineScheduler();

  CoroutineHandle Start(Component& owner, Coroutine coroutine);
  void Stop(CoroutineHandle handle);
  void StopAll(Component& owner);
  bool IsRunning(CoroutineHandle handle) const;
  size_t RunningCount() const { return running_; }

  // Frame stages.
  // Next-frame and timed waits. A wait begun during this frame (in Start or Update) resumes in a
  // later frame, never in the one that began it.
  void ResumeFrame(int64_t frame, double scaledTime, double unscaledTime);
  void ResumeEndOfFrame();

  // Called by the awaitables.
  void Wait(uint32_t slot, WaitKind kind, double wakeTime, CoroutineHandle target = {});
  void ReportFailure(uint32_t slot, const char* what);
  double ScaledNow() const { return scaledNow_; }
  double UnscaledNow() const { return unscaledNow_; }

  static CoroutineScheduler* Active();
  void BeginFrame(int64_t frame) { frame_ = frame; }

 private:
  struct Slot {
    std::coroutine_handle<Coroutine::promise_type> handle;
    Component* owner = nullptr;
    uint32_t olderOfOwner = 0;  // the owner's next slot, oldest last; 0 ends its list
    uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int64_t waitFrame = 0;  // the frame in which the current wait began
    CoroutineHandle target;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
  };

  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  void Unlink(uint32_t slot);  // takes the slot out of its owner's list
  void WakeWaitersOf(CoroutineHandle finished);
  bool IsWaiting(CoroutineHandle entry, WaitKind kind) const;
  void DrainList(std::vector<CoroutineHandle>& list, std::vector<CoroutineHandle>& swap, WaitKind kind);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  // Wait lists hold the generation too, so an entry left by a stopped sequence never wakes the
  // next sequence that reuses its slot.
  std::vector<CoroutineHandle> nextFrame_, nextFrameSwap_;
  std::vector<CoroutineHandle> endOfFrame_, endOfFrameSwap_;
  std::vector<CoroutineHandle> timed_, timedSwap_;
  std::vector<CoroutineHandle> waitingOnSequence_;
  size_t running_ = 0;
  double scaledNow_ = 0, unscaledNow_ = 0;
  int64_t frame_ = 0;  // the frame the runtime is in
};

}  // namespace engine
