#pragma once

namespace engine {

// An input-driven angle: each update turns Value by InputAxisValue x MaxSpeed degrees per second,
// then wraps it around (Wrap) or holds it (clamp) inside MinValue..MaxValue. The input is not
// consumed: it keeps turning the axis until it is changed.
struct AxisState {
  float Value = 0.0f;
  float MinValue = -180.0f;
  float MaxValue = 180.0f;
  bool Wrap = true;
  float MaxSpeed = 300.0f;  // degrees per second at input 1
  float InputAxisValue = 0.0f;

  void Update(float deltaTime);
};

}  // namespace engine
