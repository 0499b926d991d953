#include "engine/physics/PlaneCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Transform.h"

namespace engine {

Bounds PlaneCollider::GetBounds() const {
  const Transform& t = transform();
  const Vector3 right = t.GetRotation() * Vector3(1, 0, 0), forward = t.GetRotation() * Vector3(0, 0, 1);
  // The bounds of the square spanned by the two in-plane axes.
  const Vector3 extent = (glm::abs(right) + glm::abs(forward)) * kBoundsReach;
  return Bounds(t.GetPosition(), extent * 2.0f);
}

std::shared_ptr<btCollisionShape> PlaneCollider::BuildShape() {
  return std::make_shared<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
}

void PlaneCollider::ApplyGeometry(btCollisionShape&, const Vector3&) {}  // scale changes nothing

}  // namespace engine
