#pragma once

#include "engine/fracture/FractureBase.h"

namespace engine {

// Breaks its own object into pieces (see FractureBase).
class Fracture : public FractureBase {
 public:
  Fracture() = default;
  Fracture(const Fracture& other) = default;

  // The mesh to cut, when neither the mesh lookup nor a collider gives the right one.
  void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

 protected:
  void CollectMembers(std::vector<GameObject*>& out) const override;
  std::shared_ptr<const Mesh> ExplicitMesh(const GameObject& member) const override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
