/*
 * Each step updates every live virtual camera, picks the winner, and writes either its state or a
 * blend towards it to this component's transform. A small driver system, registered between
 * OnEnable and OnDisable, calls ManualUpdate once the LateUpdates are done. The cameras must be
 * updated first, since the blend reads their fresh states.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
float Ease(BlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return style == BlendStyle::EaseInOut ? t * t * (3.0f - 2.0f * t) : t;
}
bool IsLive(const VirtualCamera* camera) {
  const auto& live = VirtualCamera::LiveCameras();
  return camera && std::find(live.begin(), live.end(), camera) != live.end();
}
}  // namespace

CameraBrain::CameraBrain() { driver_.brain = this; }

CameraBrain::CameraBrain(const CameraBrain& other)
    : Component(other),
      DefaultBlend(other.DefaultBlend),
      IgnoreTimeScale(other.IgnoreTimeScale),
      OnCameraUpdated(other.OnCameraUpdated) {
  // The driver must point at this copy, not at the brain it was copied from.
  driver_.brain = this;
}

CameraBrain::~CameraBrain() {
  // The stored runtime may already be gone, so it is compared with the current one before being
  // used.
  if (runtime_ && Runtime::HasCurrent() && &Runtime::Current() == runtime_) runtime_->RemoveSystem(&driver_);
}

void CameraBrain::OnEnable() {
  runtime_ = &Runtime::Current();
  runtime_->AddSystem(&driver_, kSystemOrder);
}

void CameraBrain::OnDisable() {
  if (runtime_) runtime_->RemoveSystem(&driver_);
  runtime_ = nullptr;
}

void CameraBrain::ManualUpdate() {
  const float dt = IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // Copy-free: updating a camera never changes which cameras are live.
  for (VirtualCamera* camera : VirtualCamera::LiveCameras()) camera->UpdateCameraState(dt);

  VirtualCamera* live = VirtualCamera::FindLive();
  if (live != active_.Get()) {
    const bool blend = live && hadActive_ && DefaultBlend.Style != BlendStyle::Cut && DefaultBlend.Time > 0;
    if (blend) {
      // From the camera that was live; a blend interrupted half-way starts from where it got to.
      blendFrom_ = blending_ ? Ref<VirtualCamera>() : active_;
      blendFromState_ = state_;
      blendElapsed_ = 0;
      blend_ = DefaultBlend;
    }
    blending_ = blend;
    active_ = live;
  }
  hadActive_ = live != nullptr;
  if (!live) return;
  if (live->WasForcedThisFrame()) blending_ = false;

  if (blending_) {
    // A source that is still live keeps moving during the blend.
    if (IsLive(blendFrom_.Get())) blendFromState_ = blendFrom_->State();
    blendElapsed_ += dt;
    // With Time 0.5 and 0.125 elapsed, t is 0.25 and EaseInOut gives 0.15625.
    const float t = blendElapsed_ / blend_.Time;
    state_ = CameraState::Lerp(blendFromState_, live->State(), Ease(blend_.Style, t));
    if (t >= 1.0f) blending_ = false;
  } else {
    state_ = live->State();
  }
  transform().SetPositionAndRotation(state_.position, state_.rotation);
  if (OnCameraUpdated) OnCameraUpdated(*this, state_);
}

}  // namespace engine
