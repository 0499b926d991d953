#include "engine/core/Types.h"

#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Quaternion EulerToQuaternion(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, kRight);
  const Quaternion qy = glm::angleAxis(r.y, kUp);
  const Quaternion qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9999f) d = 0;
  return d;
}
}  // namespace

Vector3 QuaternionToEuler(const Quaternion& q) {
  // Inverse of qy * qx * qz: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row 1, col 2) = -sin(x)
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything into y
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
