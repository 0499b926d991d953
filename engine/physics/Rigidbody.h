#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

class btRigidBody;

namespace engine {

class Collider;

enum class ForceMode {
  Force,           // continuous, mass-dependent: applied over the next fixed step
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant, mass-dependent
  VelocityChange,  // instant, ignores mass
};

// Makes the colliders of its object and of its descendants (those without a nearer Rigidbody) move
// as one body. A dynamic body is simulated with the shape of the first collider of its own object;
// the other colliders follow their transforms. A kinematic body is moved by its transform and
// pushes dynamic bodies; contacts between it and static or kinematic colliders are still reported.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);

  bool WantsFrameHooks() const override { return false; }

  float GetMass() const { return mass_; }
  void SetMass(float mass);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool value);
  bool UsesGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // World-space velocities. For a kinematic body, the motion of its last fixed step.
  Vector3 GetVelocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 GetAngularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& velocity);

  // Forces and torques in world axes, or in the body's own axes for the Relative forms. They act on
  // a dynamic body in the world; a kinematic body ignores them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  btRigidBody* SimulatedBody() const;  // the primary collider's body while dynamic
  void RefreshColliders();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  Ref<Collider> primary_;
};

}  // namespace engine
