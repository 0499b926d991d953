#pragma once

#include <functional>

#include "engine/core/Coroutine.h"

// A value animated over unscaled time, as a timed sequence its owner starts (and may stop):
//
//   slide_ = StartCoroutine(AnimationUtils::Animate(apply, AnimationUtils::Lerp, 0.1f, from, to));
//
// Every frame while time remains it applies interpolate(start, end, elapsed fraction), then waits a
// frame; at the end it applies `end` exactly and runs `onComplete`. It follows the unscaled frame
// time: the console is the tool that stops the game's time, and its own motion must not stop with it.
class AnimationUtils {
 public:
  using Interpolate = float (*)(float start, float end, float t);

  static engine::Coroutine Animate(std::function<void(float)> apply, Interpolate interpolate, float duration,
                                   float start, float end, std::function<void()> onComplete = {});

  static float Lerp(float start, float end, float t) { return start + (end - start) * t; }
};
