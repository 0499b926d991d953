#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of a size around a centre, both in the object's local frame.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  // A copy builds its box at once: the city's zones are copied when a level starts (or a zone
  // spawns), and their boxes then join the world without taking memory as the wave comes near.
  BoxCollider(const BoxCollider& other);

  const Vector3& GetSize() const { return size_; }
  void SetSize(const Vector3& size);
  const Vector3& GetCenter() const { return center_; }
  void SetCenter(const Vector3& center);

  Bounds GetBounds() const override;

 protected:
  std::shared_ptr<btCollisionShape> BuildShape() override;
  void ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) override;
  Vector3 LocalCenter() const override { return center_; }

 private:
  Vector3 size_{1, 1, 1};
  Vector3 center_{0, 0, 0};
};

}  // namespace engine
