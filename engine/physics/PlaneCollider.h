#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An endless plane through the object's position, solid below and facing the object's up axis.
// Meant for ground that stays put: it collides with any convex body at the cost of one support
// point, where a wide box costs a full convex-versus-box search per body, and it never needs to
// follow the camera. Keep it off objects with a Rigidbody: an endless shape cannot be simulated.
class PlaneCollider : public Collider {
 public:
  // How far GetBounds reaches along the plane: past any ray cast (rays stop at 100,000 units).
  static constexpr float kBoundsReach = 1.0e6f;

  PlaneCollider() = default;
  PlaneCollider(const PlaneCollider& other) = default;

  // A plane has no finite bounds: the box around a square in the plane, centred on the object's
  // position, reaching kBoundsReach along each of its axes (flat when the plane is level).
  Bounds GetBounds() const override;

 protected:
  std::shared_ptr<btCollisionShape> BuildShape() override;
  void ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) override;
};

}  // namespace engine
