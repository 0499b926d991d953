#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a local centre; the radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider& other) = default;

  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  const Vector3& GetCenter() const { return center_; }
  void SetCenter(const Vector3& center);

  Bounds GetBounds() const override;

 protected:
  std::shared_ptr<btCollisionShape> BuildShape() override;
  void ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) override;
  Vector3 LocalCenter() const override { return center_; }

 private:
  float radius_ = 0.5f;
  Vector3 center_{0, 0, 0};
};

}  // namespace engine
