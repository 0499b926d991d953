#pragma once

#include <memory>

#include "engine/core/Types.h"
#include "engine/mesh/Mesh.h"

namespace engine {

// Simple meshes made in code, wound clockwise seen from outside, with outward normals and UVs.
class Primitives {
 public:
  // An axis-aligned box centred on the origin; each face maps the whole texture.
  static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
  // A flat square on the xz plane facing up.
  static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10);
  // A square on the xy plane facing -z (towards a camera that looks along +z).
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
};

}  // namespace engine
