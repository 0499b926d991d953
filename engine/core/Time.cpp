/*
 * Serves the frame clock from one shared state and measures real time separately with a steady
 * clock.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {
const auto g_processStart = std::chrono::steady_clock::now();
}

Time::State& Time::Get() {
  static State state;
  return state;
}

float Time::DeltaTime() { return Get().deltaTime; }
// Inside a fixed step this is 0.02, however long the frame took.
float Time::UnscaledDeltaTime() { return Get().inFixedStep ? kFixedDeltaTime : Get().unscaledDeltaTime; }
float Time::TimeScale() { return Get().timeScale; }
// A negative scale is stored as 0, so -1 stops time just as 0 does.
void Time::SetTimeScale(float scale) { Get().timeScale = scale < 0 ? 0 : scale; }
double Time::TimeSinceStart() { return Get().time; }
double Time::UnscaledTimeSinceStart() { return Get().unscaledTime; }
int64_t Time::FrameCount() { return Get().frameCount; }

double Time::RealtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

}  // namespace engine
