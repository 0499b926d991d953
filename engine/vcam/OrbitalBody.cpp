/*
 * Turns FollowOffset about the up axis before binding it, so with TargetLocal the orbit also
 * follows the target's rotation.
 */
#include "engine/vcam/OrbitalBody.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 OrbitalBody::DesiredPosition(const Transform& target) const {
  const Quaternion orbit = glm::angleAxis(glm::radians(HorizontalAxis.Value), kUp);
  return target.GetPosition() + BoundOffset(target, orbit * FollowOffset);
}

}  // namespace engine
