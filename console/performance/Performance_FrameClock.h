#pragma once

#include <chrono>

#include "engine/core/System.h"

namespace engine {
class Runtime;
}

// The real duration of each frame. The engine's unscaled frame time is the wall clock only in a
// window; fixed-step runs (offscreen, headless) step a chosen time whatever a frame really costs.
// While attached to a runtime, the clock reads the wall clock at the very start of every frame, so
// the overlay reports what each frame took in every mode.
class Performance_FrameClock : public engine::System {
 public:
  enum class Source {
    WallClock,   // time between the starts of this frame and the previous one
    EngineTime,  // the engine's unscaled frame time (tests that step frames by hand)
  };

  // The current frame's duration in seconds. Before the first measured frame, or while no clock
  // is attached, it is the engine's unscaled frame time.
  static float UnscaledDeltaTime();

  static void SetSource(Source source);
  static Source GetSource();

  // The overlay's manager attaches the clock to its runtime while it exists.
  static void Attach(engine::Runtime& runtime);
  static void Detach(engine::Runtime& runtime);

  void PollEvents() override;

 private:
  static Performance_FrameClock& Get();
  engine::Runtime* runtime_ = nullptr;
  std::chrono::steady_clock::time_point last_{};
  bool hasLast_ = false;
  bool measured_ = false;
  float seconds_ = 0;
  Source source_ = Source::WallClock;
};
