#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {

constexpr float kHullMargin = 0.01f;

std::shared_ptr<btConvexHullShape> MakeHull(const btVector3* points, int count) {
  auto hull = std::make_shared<btConvexHullShape>(&points[0].x(), count, static_cast<int>(sizeof(btVector3)));
  hull->setMargin(kHullMargin);
  return hull;
}

std::shared_ptr<btConvexHullShape> HullOf(const Mesh& mesh) {
  const auto& vertices = mesh.Vertices();
  if (vertices.empty()) return nullptr;
  btAlignedObjectArray<btVector3> points;
  points.resize(static_cast<int>(vertices.size()));
  for (size_t i = 0; i < vertices.size(); ++i) points[static_cast<int>(i)] = bullet::ToBt(vertices[i]);
  if (vertices.size() <= MeshCollider::kMaxDirectHullPoints) return MakeHull(&points[0], points.size());
  // Many points: keep the support points of a fixed set of directions (a simplified hull).
  btConvexHullShape full(&points[0].x(), points.size(), static_cast<int>(sizeof(btVector3)));
  full.setMargin(0);
  btShapeHull simplified(&full);
  if (!simplified.buildHull(0) || simplified.numVertices() == 0) return MakeHull(&points[0], points.size());
  return MakeHull(simplified.getVertexPointer(), simplified.numVertices());
}

}  // namespace

MeshCollider::MeshCollider(const MeshCollider& other) : Collider(other), mesh_(other.mesh_) {
  if (other.hull_) hull_ = MakeHull(other.hull_->getUnscaledPoints(), other.hull_->getNumPoints());
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  hull_ = mesh_ ? HullOf(*mesh_) : nullptr;
  ShapeReplaced();
}

void MeshCollider::SetConvexShape(std::shared_ptr<btConvexHullShape> hull) {
  mesh_ = nullptr;
  hull_ = std::move(hull);
  ShapeReplaced();
}

int MeshCollider::HullPointCount() const { return hull_ ? hull_->getNumPoints() : 0; }

Bounds MeshCollider::GetBounds() const {
  const Matrix4& m = transform().LocalToWorldMatrix();
  if (!hull_ || hull_->getNumPoints() == 0) return Bounds(transform().GetPosition(), Vector3(0));
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  const btVector3* points = hull_->getUnscaledPoints();
  for (int i = 0; i < hull_->getNumPoints(); ++i) {
    const Vector3 p = Vector3(m * Vector4(bullet::FromBt(points[i]), 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape() { return hull_; }

void MeshCollider::ApplyGeometry(btCollisionShape& shape, const Vector3& absScale) {
  if (shape.getLocalScaling() != bullet::ToBt(absScale)) shape.setLocalScaling(bullet::ToBt(absScale));
}

}  // namespace engine
