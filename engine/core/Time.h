#pragma once

#include <cstdint>

namespace engine {

// Frame time as the frame loop sets it. During a fixed step deltaTime is the fixed step.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static float TimeScale();
  // 0 stops scaled time (and physics); real-time waits and unscaled time go on.
  static void SetTimeScale(float scale);
  static double TimeSinceStart();          // scaled
  static double UnscaledTimeSinceStart();
  static double RealtimeSinceStartup();    // wall clock of the process
  static int64_t FrameCount();

  static constexpr float kFixedDeltaTime = 0.02f;

 private:
  friend class Runtime;
  struct State {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  static State& Get();
};

}  // namespace engine
