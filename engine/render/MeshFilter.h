#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer draws. GetMesh() gives this filter its own copy on first access,
// so edits (dents, vertex colours) leave every other user of the shared mesh alone.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}
  bool WantsFrameHooks() const override { return false; }

  const std::shared_ptr<Mesh>& GetSharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsInstance_ = false;
  }
  Mesh* GetMesh() {
    if (mesh_ && !ownsInstance_) {
      mesh_ = std::make_shared<Mesh>(*mesh_);
      mesh_->name += " (Instance)";
    }
    ownsInstance_ = mesh_ != nullptr;
    return mesh_.get();
  }
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsInstance_ = mesh_ != nullptr;
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool ownsInstance_ = false;
};

}  // namespace engine
