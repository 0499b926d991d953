/*
 * Gathers the objects that break together with a group, parents before their children, and hands
 * contacts reported by relays to the group they refer to.
 */
#include "engine/fracture/FractureGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fracture/Fracture.h"

namespace engine {
namespace {

void CollectTree(GameObject& object, std::vector<GameObject*>& out) {
  for (Transform* child : object.transform().Children()) {
    GameObject& c = child->gameObject();
    // Skipping before the recursion leaves out the whole subtree, so children below that object
    // are not collected either.
    if (c.GetComponent<Fracture>()) continue;  // breaks on its own
    out.push_back(&c);
    CollectTree(c, out);
  }
}

}  // namespace

void FractureGroup::CollectMembers(std::vector<GameObject*>& out) const {
  out.push_back(&gameObject());
  CollectTree(gameObject(), out);
}

void FractureRelay::OnCollisionEnter(const Collision& collision) {
  if (FractureBase* g = group.Get()) g->OnMemberContact(collision);
}

void FractureRelay::OnCollisionStay(const Collision& collision) {
  if (FractureBase* g = group.Get()) g->OnMemberContact(collision);
}

}  // namespace engine
