#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/mesh/Bounds.h"

namespace engine {

// A named set of per-vertex offsets that a weight from 0 to 100 blends in.
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;
  std::vector<Vector3> deltaNormals;  // may be empty
};

// Plain triangle-mesh data shared by physics, fracture and rendering; no GPU state lives here.
// Every change bumps the version so that users (the GPU copy, a collider) refresh what they hold.
class Mesh : public Object {
 public:
  Mesh() = default;
  explicit Mesh(std::string meshName) { name = std::move(meshName); }

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vector2>& UV() const { return uv_; }
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  size_t VertexCount() const { return vertices_.size(); }

  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetColors(std::vector<Color> colors);
  void SetUV(std::vector<Vector2> uv);
  void SetTriangles(std::vector<uint32_t> triangles);
  // Direct editing; call MarkChanged when done.
  std::vector<Vector3>& EditVertices() { return vertices_; }
  std::vector<Vector3>& EditNormals() { return normals_; }
  std::vector<Color>& EditColors() { return colors_; }
  std::vector<Vector2>& EditUV() { return uv_; }
  std::vector<uint32_t>& EditTriangles() { return triangles_; }
  void MarkChanged() {
    ++version_;
    boundsDirty_ = true;
  }
  void Clear();

  void RecalculateNormals();  // smooth normals, area weighted
  void RecalculateBounds() { boundsDirty_ = true; }
  const Bounds& GetBounds() const;

  const std::vector<BlendShape>& BlendShapes() const { return blendShapes_; }
  int BlendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  int GetBlendShapeIndex(const std::string& shapeName) const;  // -1 when absent
  void AddBlendShape(BlendShape shape);

  uint64_t Version() const { return version_; }

 private:
  std::vector<Vector3> vertices_, normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<uint32_t> triangles_;
  std::vector<BlendShape> blendShapes_;
  mutable Bounds bounds_;
  mutable bool boundsDirty_ = true;
  uint64_t version_ = 1;
};

}  // namespace engine
