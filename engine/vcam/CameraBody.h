#pragma once

#include <memory>

#include "engine/core/Types.h"

namespace engine {

class Transform;

// The stage of a virtual camera that places it relative to its follow target. FollowOffset is the
// camera's position relative to the target (in world axes, or in the target's own axes with
// TargetLocal binding). Damping is a time constant per world axis in seconds: 0 keeps the camera
// exactly in place, larger values let it trail behind.
class CameraBody {
 public:
  enum class Binding { World, TargetLocal };

  Vector3 FollowOffset{0, 0, -10};
  Vector3 Damping{0, 0, 0};
  Binding BindingMode = Binding::World;

  virtual ~CameraBody() = default;
  virtual std::unique_ptr<CameraBody> Clone() const = 0;

  // Advances the stage's own state (an orbit's axis) by one frame.
  virtual void Advance(float /*deltaTime*/) {}
  // Where the camera wants to be around the target now.
  virtual Vector3 DesiredPosition(const Transform& target) const;

 protected:
  Vector3 BoundOffset(const Transform& target, const Vector3& offset) const;
};

// Keeps the camera at FollowOffset from the target.
class FollowOffsetBody : public CameraBody {
 public:
  std::unique_ptr<CameraBody> Clone() const override { return std::make_unique<FollowOffsetBody>(*this); }
};

}  // namespace engine
