#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/mesh/Bounds.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The base of every collider. A collider follows its object's transform (position, rotation and
// the absolute lossy scale). Without a Rigidbody on its object or an ancestor it is static; static
// colliders never interact with each other, so a volume that moves and must see static colliders
// carries a kinematic Rigidbody. A collider is in the physics world only while it is active and
// enabled: inactive objects cost nothing.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);  // the settings, not the physics state
  ~Collider() override;

  bool WantsFrameHooks() const override { return false; }

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool value);

  // The Rigidbody this collider moves with (its own object's or the nearest ancestor's), while in
  // the world; null for a static collider.
  Rigidbody* attachedRigidbody() const;

  // World-space axis-aligned bounds of the collider's shape, enabled or not.
  virtual Bounds GetBounds() const = 0;

  bool IsInWorld() const { return world_ != nullptr; }
  // Velocity of the collider's body (zero for static colliders and outside the world).
  Vector3 GetVelocity() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape in the collider's local frame, unscaled; null when there is nothing to collide with.
  virtual std::shared_ptr<btCollisionShape> BuildShape() = 0;
  // Puts the current size and the object's absolute scale into the shape.
  virtual void ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) = 0;
  // Offset of the shape's origin from the object's origin, in the object's unscaled local frame.
  virtual Vector3 LocalCenter() const { return Vector3(0); }

  // Subclasses call these: the size changed (cheap, applied at the next step) or the shape must be
  // built again (a new mesh).
  void GeometryChanged();
  void ShapeReplaced();

  std::shared_ptr<btCollisionShape> shape_;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  enum class Mode : uint8_t { Static, Kinematic, Dynamic };

  bool isTrigger_ = false;
  bool geometryDirty_ = true;
  Mode mode_ = Mode::Static;
  PhysicsWorld* world_ = nullptr;
  int32_t slot_ = -1;
  uint32_t serial_ = 0;  // grows with every registration, so a re-enabled collider is a new party
  btRigidBody* body_ = nullptr;
  Ref<Rigidbody> rigidbody_;
  Transform* cachedTransform_ = nullptr;
  Vector3 appliedScale_{0, 0, 0};
};

}  // namespace engine
