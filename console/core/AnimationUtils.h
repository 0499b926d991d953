#pragma once

#include <functional>

#include "engine/core/Coroutine.h"

// A value animated over game time, as a timed sequence its owner starts (and may stop):
//
//   slide_ = StartCoroutine(AnimationUtils::Animate(apply, AnimationUtils::Lerp, 0.1f, from, to));
//
// Every frame while time remains it applies interpolate(start, end, elapsed fraction), then waits a
// frame; at the end it applies `end` exactly and runs `onComplete`. It follows the scaled frame
// time, so it stands still while the game is paused.
class AnimationUtils {
 public:
  using Interpolate = float (*)(float start, float end, float t);

  static engine::Coroutine Animate(std::function<void(float)> apply, Interpolate interpolate, float duration,
                                   float start, float end, std::function<void()> onComplete = {});

  static float Lerp(float start, float end, float t) { return start + (end - start) * t; }
};
