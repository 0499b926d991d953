/*
 * Blends camera states and builds look rotations from three perpendicular axes.
 */
#include "engine/vcam/CameraState.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& from, const CameraState& to, float t) {
  CameraState out;
  out.position = from.position + (to.position - from.position) * t;
  // Slerp turns at an even rate as t grows.
  out.rotation = glm::slerp(from.rotation, to.rotation, t);
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
  return out;
}

Quaternion LookRotation(const Vector3& direction, const Vector3& up) {
  // A direction of almost no length cannot be normalised, so it yields no rotation.
  if (glm::dot(direction, direction) < 1e-12f) return Quaternion{1, 0, 0, 0};
  const Vector3 f = glm::normalize(direction);
  Vector3 r = glm::cross(up, f);
  // Up and forward are parallel here, so their cross product gives no usable right axis.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(kForward, f);  // looking straight up or down
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace engine
