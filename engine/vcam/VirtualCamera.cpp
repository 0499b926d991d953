/*
 * Keeps the list of enabled cameras and works out each one's state once per frame: body position
 * with damping, then aim, then noise. OnEnable and OnDisable maintain the list, and FindLive picks
 * from it by priority and latest activation. The transform holds the pose without noise, while
 * state_ includes it.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {
namespace {
std::vector<VirtualCamera*>& Live() {
  // Built on first use, so it exists whichever source file's statics are initialised first.
  static std::vector<VirtualCamera*> live = [] {
    std::vector<VirtualCamera*> v;
    v.reserve(64);
    return v;
  }();
  return live;
}
uint64_t g_activations = 0;
}  // namespace

// Body and noise are duplicated so the copies do not share state. The copy joins the live list
// when it is enabled.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      Follow(other.Follow),
      LookAt(other.LookAt),
      Priority(other.Priority),
      FieldOfView(other.FieldOfView),
      body_(other.body_ ? other.body_->Clone() : nullptr),
      noise_(other.noise_ ? std::make_unique<NoiseStage>(*other.noise_) : nullptr),
      state_(other.state_) {}

VirtualCamera::~VirtualCamera() { std::erase(Live(), this); }

NoiseStage& VirtualCamera::AddNoise() {
  if (!noise_) noise_ = std::make_unique<NoiseStage>();
  return *noise_;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  state_.position = position;
  state_.rotation = rotation;
  state_.fieldOfView = FieldOfView;
  // Counts as placed, so the next update damps from this pose instead of snapping to the target.
  placed_ = true;
  forcePending_ = true;
}

void VirtualCamera::Prioritize() { activation_ = ++g_activations; }

bool VirtualCamera::WasForcedThisFrame() const { return forcedFrame_ == Time::FrameCount(); }

void VirtualCamera::UpdateCameraState(float deltaTime) {
  const int64_t frame = Time::FrameCount();
  // Repeated calls in one frame would apply damping and noise twice.
  if (updatedFrame_ == frame) return;
  updatedFrame_ = frame;
  if (forcePending_) {
    forcePending_ = false;
    forcedFrame_ = frame;
  }

  Transform& self = transform();
  Vector3 position = self.GetPosition();
  if (body_) body_->Advance(deltaTime);
  if (body_ && Follow) {
    const Vector3 desired = body_->DesiredPosition(*Follow);
    for (int axis = 0; axis < 3; ++axis) {
      const float damping = body_->Damping[axis];
      if (!placed_ || damping <= 0 || deltaTime <= 0) {
        position[axis] = desired[axis];
      } else {
        // The exponential makes the result independent of frame rate: damping 0.5 and a 0.1 second
        // step close about 18% of the gap.
        position[axis] += (desired[axis] - position[axis]) * (1.0f - std::exp(-deltaTime / damping));
      }
    }
  }
  Quaternion rotation = self.GetRotation();
  if (LookAt) {
    const Vector3 toTarget = LookAt->GetPosition() - position;
    // Skipped when the target is practically at the camera, which keeps the previous rotation.
    if (glm::dot(toTarget, toTarget) > 1e-10f) rotation = LookRotation(toTarget);
  }
  self.SetPositionAndRotation(position, rotation);
  placed_ = true;

  state_.position = position;
  state_.rotation = rotation;
  state_.fieldOfView = FieldOfView;
  // Changes state_ alone, so the shake does not feed into the next frame's damping.
  if (noise_) noise_->Apply(deltaTime, state_);
}

const std::vector<VirtualCamera*>& VirtualCamera::LiveCameras() { return Live(); }

VirtualCamera* VirtualCamera::FindLive() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : Live()) {
    if (!best || c->Priority > best->Priority ||
        (c->Priority == best->Priority && c->activation_ > best->activation_)) {
      best = c;
    }
  }
  return best;
}

void VirtualCamera::OnEnable() {
  activation_ = ++g_activations;
  placed_ = false;  // a camera coming back snaps into place instead of damping from its old spot
  // The check keeps a camera from being listed twice.
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Live(), this); }

}  // namespace engine
