#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// even spread over the sphere. Kept as separate coordinate arrays so that one pass over the points
// updates every direction's best point, four directions to an instruction.
constexpr int kHullDirections = 50;    // 6 + 8 + 36
constexpr int kPaddedDirections = 52;  // whole groups of four; the last two are never read back
struct DirectionTable {
  alignas(16) float x[kPaddedDirections];
  alignas(16) float y[kPaddedDirections];
  alignas(16) float z[kPaddedDirections];
};
const DirectionTable& HullDirections() {
  static const DirectionTable table = [] {
    btAlignedObjectArray<btVector3> d;
    for (int axis = 0; axis < 3; ++axis) {
      btVector3 v(0, 0, 0);
      v[axis] = 1;
      d.push_back(v);
      d.push_back(-v);
    }
    for (int i = 0; i < 8; ++i) d.push_back(btVector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1).normalized());
    constexpr int kSpread = kHullDirections - 14;
    for (int i = 0; i < kSpread; ++i) {
      const float y = 1 - 2 * (float(i) + 0.5f) / float(kSpread);
      const float r = std::sqrt(std::max(0.0f, 1 - y * y));
      const float phi = 2.39996323f * float(i);  // the golden angle
      d.push_back(btVector3(r * std::cos(phi), y, r * std::sin(phi)));
    }
    DirectionTable t{};
    for (int i = 0; i < kHullDirections; ++i) {
      t.x[i] = d[i].x();
      t.y[i] = d[i].y();
      t.z[i] = d[i].z();
    }
    return t;
  }();
  return table;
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
  if (vertices.size() <= MeshCollider::kMaxDirectHullPoints) {
    points.resize(static_cast<int>(vertices.size()));
    for (size_t i = 0; i < vertices.size(); ++i) points[static_cast<int>(i)] = bullet::ToBt(vertices[i]);
    return {&points[0], points.size()};
  }
  // Many points: keep only the support points of a fixed set of directions (a simplified hull).
  // Per direction the first point of the largest dot product wins, the dot taken as x, y, z in
  // that order, as btVector3::maxDot takes it, so the hull is the one a search per direction finds.
  const DirectionTable& dir = HullDirections();
  alignas(16) float best[kPaddedDirections];
  alignas(16) int32_t index[kPaddedDirections];
  for (int d = 0; d < kPaddedDirections; ++d) {
    best[d] = -SIMD_INFINITY;
    index[d] = -1;
  }
  const int count = static_cast<int>(vertices.size());
#if defined(__SSE2__)
  // The same products and sums as the scalar loop below, four directions at a time.
  for (int i = 0; i < count; ++i) {
    const __m128 px = _mm_set1_ps(vertices[static_cast<size_t>(i)].x);
    const __m128 py = _mm_set1_ps(vertices[static_cast<size_t>(i)].y);
    const __m128 pz = _mm_set1_ps(vertices[static_cast<size_t>(i)].z);
    const __m128i pi = _mm_set1_epi32(i);
    for (int d = 0; d < kPaddedDirections; d += 4) {
      const __m128 dot =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(px, _mm_load_ps(dir.x + d)), _mm_mul_ps(py, _mm_load_ps(dir.y + d))),
                     _mm_mul_ps(pz, _mm_load_ps(dir.z + d)));
      const __m128 b = _mm_load_ps(best + d);
      const __m128 better = _mm_cmpgt_ps(dot, b);
      _mm_store_ps(best + d, _mm_or_ps(_mm_and_ps(better, dot), _mm_andnot_ps(better, b)));
      const __m128i mask = _mm_castps_si128(better);
      const __m128i old = _mm_load_si128(reinterpret_cast<const __m128i*>(index + d));
      _mm_store_si128(reinterpret_cast<__m128i*>(index + d),
                      _mm_or_si128(_mm_and_si128(mask, pi), _mm_andnot_si128(mask, old)));
    }
  }
#else
  for (int i = 0; i < count; ++i) {
    const float px = vertices[static_cast<size_t>(i)].x;
    const float py = vertices[static_cast<size_t>(i)].y;
    const float pz = vertices[static_cast<size_t>(i)].z;
    for (int d = 0; d < kHullDirections; ++d) {
      const float dot = px * dir.x[d] + py * dir.y[d] + pz * dir.z[d];
      if (dot > best[d]) {
        best[d] = dot;
        index[d] = i;
      }
    }
  }
#endif
  picked.resize(0);
  reduced.resize(0);
  for (int d = 0; d < kHullDirections; ++d) {
    const int i = index[d];
    if (i < 0 || picked.findLinearSearch(i) != picked.size()) continue;
    picked.push_back(i);
    reduced.push_back(bullet::ToBt(vertices[static_cast<size_t>(i)]));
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
