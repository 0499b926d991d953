/*
 * Gives a collider a Bullet sphere: the setters report real changes through GeometryChanged, and
 * ApplyGeometry writes the world-size radius into the shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  GeometryChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
  if (center == center_) return;
  center_ = center;
  GeometryChanged();
}

Bounds SphereCollider::GetBounds() const {
  const Vector3 s = glm::abs(transform().GetLossyScale());
  const float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
  return Bounds(transform().TransformPoint(center_), Vector3(2 * r));
}

std::shared_ptr<btCollisionShape> SphereCollider::BuildShape() { return std::make_shared<btSphereShape>(0.5f); }

void SphereCollider::ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) {
  // Radius 0.5 under scale (1, 3, 2) becomes 1.5. The 1e-4 floor keeps a zero radius or zero scale
  // from giving Bullet an empty sphere.
  const float r = std::max(std::abs(radius_) * std::max({absScale.x, absScale.y, absScale.z}), 1e-4f);
  static_cast<btSphereShape&>(shape).setUnscaledRadius(r);
}

}  // namespace engine
