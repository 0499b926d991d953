#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

// A timed sequence: a C++20 coroutine owned by a component and run by the frame loop.
//
//   engine::Coroutine Blink() {
//     while (true) { co_await engine::Seconds(0.1f); ... }
//   }
//   void Start() override { StartCoroutine(Blink()); }
//
// It runs synchronously up to its first wait when started, stops when its object is deactivated or
// its component destroyed, and a failure thrown inside it is logged and ends it.
class Coroutine {
 public:
  struct promise_type {
    uint32_t slot = 0;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from per-thread free lists by size class, so a sequence started again and again
    // (a damage blink, a money count-up, a popup's show) costs no heap once its size was seen.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept;
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine();

  // Hands the frame to the scheduler.
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Coroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started sequence; stale once it finished or was stopped.
struct CoroutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const CoroutineHandle&) const = default;

  // co_await a handle: wait until that sequence has finished (at once if it already has).
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> waiter) const;
  void await_resume() const noexcept {}
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Sequence };

// Waits until the next frame's update stage.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const;
  void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after rendering).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const;
  void await_resume() const noexcept {}
};

// Waits for a span of scaled game time (stands still while the time scale is 0).
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const;
  void await_resume() const noexcept {}
};

// Waits for a span of real time, whatever the time scale.
struct RealSeconds {
  float seconds;
  explicit RealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
