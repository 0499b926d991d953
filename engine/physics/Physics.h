#pragma once

#include <limits>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The physics operations in the words the components use; they act on PhysicsWorld::Current()
// and throw std::logic_error when there is none.
class Physics {
 public:
  static constexpr uint32_t kAllLayers = PhysicsWorld::kAllLayers;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static PhysicsWorld& World();

  static Vector3 GetGravity() { return World().GetGravity(); }
  static void SetGravity(const Vector3& gravity) { World().SetGravity(gravity); }

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
  }
  static bool GetIgnoreLayerCollision(int layerA, int layerB) {
    return World().GetIgnoreLayerCollision(layerA, layerB);
  }

  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The same into a reused list; returns the count.
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest hit.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

}  // namespace engine
