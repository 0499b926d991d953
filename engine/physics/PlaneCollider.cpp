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

namespace {

// Bullet bounds a plane by the whole of space, so the broadphase pairs it with every body at every
// step and each pair costs a support-point search, however far above the plane the body flies. A
// plane facing along an axis is bounded here by the half-space it fills, up to a little above its
// surface: bodies above that are never paired with it, bodies on or below it still are.
class HalfSpaceBoundedPlane : public btStaticPlaneShape {
 public:
  // Above the surface, on top of the contact margins the broadphase adds.
  static constexpr btScalar kReachAbove = 0.5f;

  HalfSpaceBoundedPlane() : btStaticPlaneShape(btVector3(0, 1, 0), 0) {}

  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    btStaticPlaneShape::getAabb(t, aabbMin, aabbMax);
    const btVector3 normal = t.getBasis() * getPlaneNormal();
    const btVector3 onSurface = t.getOrigin() + normal * getPlaneConstant();
    for (int axis = 0; axis < 3; ++axis) {
      if (normal[axis] > 1 - 1e-6f) aabbMax[axis] = onSurface[axis] + kReachAbove;
      if (normal[axis] < -1 + 1e-6f) aabbMin[axis] = onSurface[axis] - kReachAbove;
    }
  }
};

}  // namespace

std::shared_ptr<btCollisionShape> PlaneCollider::BuildShape() { return std::make_shared<HalfSpaceBoundedPlane>(); }

void PlaneCollider::ApplyGeometry(btCollisionShape&, const Vector3&) {}  // scale changes nothing

}  // namespace engine
