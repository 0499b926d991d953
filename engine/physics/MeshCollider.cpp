#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {

constexpr float kHullMargin = 0.01f;

// A hull whose points can be rewritten where they are: refreshing a deforming mesh's hull every
// few frames then takes no memory once the point array has its size.
class ReshapableHull : public btConvexHullShape {
 public:
  ReshapableHull(const btVector3* points, int count)
      : btConvexHullShape(&points[0].x(), count, static_cast<int>(sizeof(btVector3))) {}
  void SetPoints(const btVector3* points, int count) {
    m_unscaledPoints.resize(count);  // keeps its capacity when shrinking
    for (int i = 0; i < count; ++i) m_unscaledPoints[i] = points[i];
    recalcLocalAabb();
  }
};

std::shared_ptr<btConvexHullShape> MakeHull(const btVector3* points, int count) {
  auto hull = std::make_shared<ReshapableHull>(points, count);
  hull->setMargin(kHullMargin);
  return hull;
}

// Directions whose support points make the simplified hull: the axes, the cube diagonals and an
// even spread over the sphere.
const btAlignedObjectArray<btVector3>& HullDirections() {
  static const btAlignedObjectArray<btVector3> directions = [] {
    btAlignedObjectArray<btVector3> d;
    for (int axis = 0; axis < 3; ++axis) {
      btVector3 v(0, 0, 0);
      v[axis] = 1;
      d.push_back(v);
      d.push_back(-v);
    }
    for (int i = 0; i < 8; ++i) d.push_back(btVector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1).normalized());
    constexpr int kSpread = 36;  // 6 + 8 + 36 = 50 directions
    for (int i = 0; i < kSpread; ++i) {
      const float y = 1 - 2 * (float(i) + 0.5f) / float(kSpread);
      const float r = std::sqrt(std::max(0.0f, 1 - y * y));
      const float phi = 2.39996323f * float(i);  // the golden angle
      d.push_back(btVector3(r * std::cos(phi), y, r * std::sin(phi)));
    }
    return d;
  }();
  return directions;
}

// The points of a mesh's hull, in arrays kept from one call to the next (main thread only), so a
// refresh of the same mesh allocates nothing once they have grown. Null when the mesh is empty.
struct HullPoints {
  const btVector3* points = nullptr;
  int count = 0;
};
HullPoints HullPointsOf(const Mesh& mesh) {
  static btAlignedObjectArray<btVector3> points;
  static btAlignedObjectArray<btVector3> reduced;
  static btAlignedObjectArray<int> picked;
  const auto& vertices = mesh.Vertices();
  if (vertices.empty()) return {};
  points.resize(static_cast<int>(vertices.size()));
  for (size_t i = 0; i < vertices.size(); ++i) points[static_cast<int>(i)] = bullet::ToBt(vertices[i]);
  if (vertices.size() <= MeshCollider::kMaxDirectHullPoints) return {&points[0], points.size()};
  // Many points: keep only the support points of a fixed set of directions (a simplified hull).
  const auto& directions = HullDirections();
  picked.resize(0);
  reduced.resize(0);
  for (int d = 0; d < directions.size(); ++d) {
    btScalar dot;
    const int index = static_cast<int>(directions[d].maxDot(&points[0], points.size(), dot));
    if (index < 0 || picked.findLinearSearch(index) != picked.size()) continue;
    picked.push_back(index);
    reduced.push_back(points[index]);
  }
  return {&reduced[0], reduced.size()};
}

}  // namespace

MeshCollider::MeshCollider(const MeshCollider& other) : Collider(other), mesh_(other.mesh_) {
  if (other.hull_) {
    hull_ = MakeHull(other.hull_->getUnscaledPoints(), other.hull_->getNumPoints());
    ownsHull_ = true;
  }
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
  const HullPoints points = mesh ? HullPointsOf(*mesh) : HullPoints{};
  // The same mesh again (edited or baked anew): its own hull is reshaped where it is.
  if (mesh && mesh == mesh_ && hull_ && ownsHull_ && points.count > 0) {
    static_cast<ReshapableHull&>(*hull_).SetPoints(points.points, points.count);
    GeometryChanged();
    return;
  }
  mesh_ = std::move(mesh);
  hull_ = points.count > 0 ? MakeHull(points.points, points.count) : nullptr;
  ownsHull_ = hull_ != nullptr;
  ShapeReplaced();
}

void MeshCollider::SetConvexShape(std::shared_ptr<btConvexHullShape> hull) {
  mesh_ = nullptr;
  hull_ = std::move(hull);
  ownsHull_ = false;  // built elsewhere, perhaps shared: never rewritten here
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
