#pragma once

#include <array>
#include <cstdint>

#include "engine/vcam/CameraState.h"

namespace engine {

// One noise channel: how far it swings at most and how fast (cycles per second, roughly).
struct NoiseChannel {
  float Amplitude = 0.0f;
  float Frequency = 1.0f;
};

// Six channels: position along the camera's right, up and forward (world units) and rotation
// about them (degrees: pitch, yaw, roll).
struct NoiseProfile {
  std::array<NoiseChannel, 3> Position;
  std::array<NoiseChannel, 3> Rotation;

  // A hand-held shake, readable at gain 1.
  static NoiseProfile Shake();
};

// Shakes the camera with smooth noise. AmplitudeGain scales every channel's swing (0 leaves the
// camera untouched), FrequencyGain the speed at which the noise runs.
class NoiseStage {
 public:
  NoiseProfile Profile = NoiseProfile::Shake();
  float AmplitudeGain = 1.0f;
  float FrequencyGain = 1.0f;
  uint32_t Seed = 0;

  // Runs the noise on by one frame and adds it to the state.
  void Apply(float deltaTime, CameraState& state);

  const Vector3& PositionOffset() const { return positionOffset_; }
  const Vector3& RotationOffset() const { return rotationOffset_; }

 private:
  double time_ = 0;
  Vector3 positionOffset_{0, 0, 0};
  Vector3 rotationOffset_{0, 0, 0};
};

}  // namespace engine
