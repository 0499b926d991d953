#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/Types.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { Collide, Ignore };

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, if any
};

// The physics world of one runtime, over Bullet. Creating it registers it with the runtime as a
// system; every fixed step (0.02 s) it takes the moved transforms, steps the simulation once, writes
// the dynamic bodies back and sends the trigger and collision notifications (begin, persist, end).
// Colliders that are enabled before the world exists join it when it is created. Destroying the
// world takes every collider out of it.
class PhysicsWorld : public System {
 public:
  static constexpr int kSystemOrder = 100;
  static constexpr uint32_t kAllLayers = 0xffffffffu;

  explicit PhysicsWorld(Runtime& runtime);
  PhysicsWorld();  // on the current runtime
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The most recently created world that is still alive, or null.
  static PhysicsWorld* Current();

  void FixedStep(float dt) override;

  Vector3 GetGravity() const;
  void SetGravity(const Vector3& gravity);

  // The layer-pair matrix: every pair collides until told otherwise.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  uint32_t GetLayerCollisionMask(int layer) const;

  // Every hit along the ray up to maxDistance (at most 100,000 units), nearest first, on the layers
  // of layerMask. A collider the ray starts inside is not hit. Clears `hits` and returns the count;
  // reuses its storage.
  int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 std::vector<RaycastHit>& hits,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

  size_t ColliderCount() const;
  size_t ContactPairCount() const;  // touching pairs after the last step

  // Called by colliders and rigid bodies.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Rebuild(Collider& collider);       // its rigid body or kinematic flag changed
  void ReplaceShape(Collider& collider);  // a new shape
  void UpdateTriggerFlag(Collider& collider);
  void MarkGeometryDirty(Collider& collider);
  void UpdateMass(Rigidbody& body);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
