#pragma once

#include <memory>
#include <vector>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

class btConvexHullShape;

namespace engine {

// The convex hull of a mesh's vertices. Meshes with many vertices are reduced to a hull of at most
// about fifty points, so replacing the mesh (a baked deforming mesh every 0.1 s) stays cheap.
// Concave meshes are not supported: the hull is always convex.
class MeshCollider : public Collider {
 public:
  // Above this many vertices the hull is simplified.
  static constexpr size_t kMaxDirectHullPoints = 64;

  MeshCollider() = default;
  MeshCollider(const MeshCollider& other);

  // Builds the hull from the mesh's current vertices; call again after editing them (the same
  // mesh again reshapes the hull in place, without new memory once it has its size).
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
  // Uses a hull built elsewhere (fracture pieces); its points are in the object's local frame.
  void SetConvexShape(std::shared_ptr<btConvexHullShape> hull);
  int HullPointCount() const;

  Bounds GetBounds() const override;

 protected:
  std::shared_ptr<btCollisionShape> BuildShape() override;
  void ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) override;

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<btConvexHullShape> hull_;
  bool ownsHull_ = false;  // built by SetMesh, so it may be reshaped in place
};

}  // namespace engine
