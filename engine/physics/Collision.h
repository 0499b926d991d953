#pragma once

#include <array>

#include "engine/core/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a solid contact, seen from the receiving side: the normal points away from the
// other collider, towards this one.
struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float separation = 0;  // negative when the shapes overlap
};

// What a component receives in OnCollisionEnter/Stay/Exit. The pointers are valid during the call.
struct Collision {
  static constexpr int kMaxContacts = 4;

  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the rigid body the other collider moves with, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;
  Collider* thisCollider = nullptr;   // the receiving side's own collider
  Vector3 relativeVelocity{0, 0, 0};  // velocity of the other side minus this side's
  Vector3 impulse{0, 0, 0};           // total impulse the solver applied this step (towards this side)
  int contactCount = 0;               // 0 in OnCollisionExit
  std::array<ContactPoint, kMaxContacts> contacts{};

  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
