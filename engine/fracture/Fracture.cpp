/*
 * Supplies the base class with a single member, its own object, and the mesh set for it.
 */
#include "engine/fracture/Fracture.h"

#include "engine/core/GameObject.h"

namespace engine {

void Fracture::CollectMembers(std::vector<GameObject*>& out) const { out.push_back(&gameObject()); }

std::shared_ptr<const Mesh> Fracture::ExplicitMesh(const GameObject& member) const {
  return &member == &gameObject() ? mesh_ : nullptr;
}

}  // namespace engine
