#pragma once

namespace engine {

// The standard ease curves. Each maps normalised time 0..1 to progress, 0 at the start and 1 at
// the end; the back curves overshoot by their overshoot parameter.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

// Tweens that are not given an ease use OutQuad: it settles softly, which suits most interface
// and camera moves, and it never overshoots the target.
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultOvershoot = 1.70158f;

float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace engine
