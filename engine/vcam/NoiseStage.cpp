/*
 * Advances a private clock, samples six noise curves and adds the results to a camera state in
 * that camera's own axes.
 */
#include "engine/vcam/NoiseStage.h"

#include "engine/vcam/GradientNoise.h"

namespace engine {

NoiseProfile NoiseProfile::Shake() {
  NoiseProfile p;
  p.Position = {NoiseChannel{0.2f, 3.1f}, NoiseChannel{0.2f, 2.7f}, NoiseChannel{0.1f, 1.9f}};
  p.Rotation = {NoiseChannel{1.0f, 2.3f}, NoiseChannel{1.0f, 2.9f}, NoiseChannel{0.5f, 1.7f}};
  return p;
}

void NoiseStage::Apply(float deltaTime, CameraState& state) {
  time_ += static_cast<double>(deltaTime) * FrequencyGain;
  // The clock has already moved on, and clearing the offsets keeps the getters from reporting an
  // old shake.
  if (AmplitudeGain == 0.0f) {
    positionOffset_ = rotationOffset_ = Vector3{0, 0, 0};
    return;
  }
  // Each channel follows its own curve, offset in time so no two start together.
  for (int i = 0; i < 3; ++i) {
    const NoiseChannel& p = Profile.Position[static_cast<size_t>(i)];
    const NoiseChannel& r = Profile.Rotation[static_cast<size_t>(i)];
    const auto channel = static_cast<uint32_t>(i);
    // Six consecutive seeds per stage: Seed 2 uses 12 to 17, Seed 3 starts at 18.
    positionOffset_[i] =
        p.Amplitude * AmplitudeGain * GradientNoise(Seed * 6u + channel, time_ * p.Frequency + 0.37 * i);
    rotationOffset_[i] =
        r.Amplitude * AmplitudeGain * GradientNoise(Seed * 6u + 3u + channel, time_ * r.Frequency + 0.71 * i);
  }
  // Uses the rotation before the shake, so this must come before the next line.
  state.position += state.rotation * positionOffset_;
  state.rotation = state.rotation * EulerToQuaternion(rotationOffset_);
}

}  // namespace engine
