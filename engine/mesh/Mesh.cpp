/*
 * Keeps a mesh's vertex data, normals and cached bounds in step. The setters and other edits here
 * end in MarkChanged, which raises the version and marks the bounds stale; GetBounds then rebuilds
 * them on the next request. The box transform declared in Bounds.h is defined here too.
 */
#include "engine/mesh/Mesh.h"

#include <limits>

namespace engine {

Bounds Bounds::Transformed(const Matrix4& m) const {
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks the side on one axis: i = 5 (binary 101) gives the corner at +x, -y, +z.
    const Vector3 corner = center + extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vector3 p = Vector3(m * Vector4(corner, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return FromMinMax(lo, hi);
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  MarkChanged();
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  MarkChanged();
}
void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  MarkChanged();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  MarkChanged();
}
void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  triangles_ = std::move(triangles);
  MarkChanged();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  blendShapes_.clear();
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3(0));
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Clockwise winding seen from the front, as the left-handed world expects.
    const Vector3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // triangles weigh more in the sum.
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  for (Vector3& n : normals_) {
    const float len = glm::length(n);
    // A vertex used by no triangle, or whose normals cancel out, has almost no length to divide by
    // and gets straight up instead.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  MarkChanged();
}

const Bounds& Mesh::GetBounds() const {
  // Direct edits through the Edit accessors show up here only after MarkChanged or
  // RecalculateBounds.
  if (boundsDirty_) {
    if (vertices_.empty()) {
      bounds_ = Bounds();
    } else {
      Vector3 lo = vertices_[0], hi = vertices_[0];
      for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
      bounds_ = Bounds::FromMinMax(lo, hi);
    }
    boundsDirty_ = false;
  }
  return bounds_;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i) {
    if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
  }
  return -1;
}

void Mesh::AddBlendShape(BlendShape shape) {
  blendShapes_.push_back(std::move(shape));
  MarkChanged();
}

}  // namespace engine
