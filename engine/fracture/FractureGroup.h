#pragma once

#include "engine/fracture/FractureBase.h"

namespace engine {

// Breaks its object and every descendant that has a mesh or a collider, all at once, when any of
// their colliders is touched; the group's own object is reported. Descendants with a Fracture of
// their own are left to it.
class FractureGroup : public FractureBase {
 public:
  FractureGroup() = default;
  FractureGroup(const FractureGroup& other) = default;

 protected:
  void CollectMembers(std::vector<GameObject*>& out) const override;
};

// Added by a group's preparation to its other members: passes their contacts to the group.
class FractureRelay : public Component {
 public:
  Ref<FractureBase> group;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
};

}  // namespace engine
