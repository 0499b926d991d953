#include "console/core/AnimationUtils.h"

#include "engine/core/Time.h"

engine::Coroutine AnimationUtils::Animate(std::function<void(float)> apply, Interpolate interpolate, float duration,
                                          float start, float end, std::function<void()> onComplete) {
  float remaining = duration;
  while (remaining > 0) {
    apply(interpolate(start, end, 1.0f - remaining / duration));
    remaining -= engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame();
  }
  apply(end);
  if (onComplete) onComplete();
}
