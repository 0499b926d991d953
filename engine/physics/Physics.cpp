/*
 * Static entry points that look up the current PhysicsWorld on every call and hand it the ray; the
 * three casts run the same world query and differ only in who owns the hit list.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>

namespace engine {

PhysicsWorld& Physics::World() {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) throw std::logic_error("no physics world: create an engine::PhysicsWorld with the runtime");
  return *world;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  World().RaycastAll(origin, direction, maxDistance, layerMask, hits, triggers);
  return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, hits, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Kept per thread so its capacity is reused from cast to cast. The world clears the list first
  // and sorts it by distance, so front() is the nearest hit; on a miss `hit` is left untouched.
  static thread_local std::vector<RaycastHit> hits;
  if (World().RaycastAll(origin, direction, maxDistance, layerMask, hits, triggers) == 0) return false;
  hit = hits.front();
  return true;
}

}  // namespace engine
