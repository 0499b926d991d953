/*
 * Adds the follow offset to the target's position, first rotating it by the target's rotation when
 * the binding is TargetLocal.
 */
#include "engine/vcam/CameraBody.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 CameraBody::BoundOffset(const Transform& target, const Vector3& offset) const {
  return BindingMode == Binding::TargetLocal ? target.GetRotation() * offset : offset;
}

Vector3 CameraBody::DesiredPosition(const Transform& target) const {
  return target.GetPosition() + BoundOffset(target, FollowOffset);
}

}  // namespace engine
