#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/mesh/Mesh.h"

namespace content {

// Builds flat-shaded low-poly meshes: every face has its own vertices and one normal, which is
// what gives the city its faceted look under a single directional light.
class MeshBuilder {
 public:
  // A quad from its corners as seen from outside: bottom-left, top-left, top-right, bottom-right
  // (clockwise, the engine's front-face winding). UVs follow the same corners.
  void Quad(const engine::Vector3& bl, const engine::Vector3& tl, const engine::Vector3& tr, const engine::Vector3& br,
            const engine::Vector2& uv0, const engine::Vector2& uv1, const engine::Color& color);
  void Triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector2& uv,
                const engine::Color& color);
  // An axis-aligned box from its minimum corner and size. Side faces take UVs in world units
  // divided by `uvUnit` (so window grids keep one size on every building); the top and bottom map
  // to `capUV`, a point of the texture that is plain wall.
  void Box(const engine::Vector3& min, const engine::Vector3& size, const engine::Color& sides,
           const engine::Color& top, const engine::Vector2& uvUnit, const engine::Vector2& capUV, bool bottom = false);
  // A roof with two slopes rising along x to a ridge at `height` above the box top, gables at the
  // z ends.
  void GableRoof(const engine::Vector3& min, const engine::Vector3& size, float height, const engine::Color& roof,
                 const engine::Color& gable, const engine::Vector2& capUV);
  // A pyramid over a square base.
  void Pyramid(const engine::Vector3& min, const engine::Vector3& size, float height, const engine::Color& color,
               const engine::Vector2& capUV);
  // A closed n-sided prism (a low-poly cylinder) standing on `base`.
  void Prism(const engine::Vector3& base, float radius, float height, int sides, const engine::Color& color,
             const engine::Vector2& capUV, float topRadiusScale = 1.0f);

  // A tube along `path` with a radius per point, `sides` around, closed at the last point. Faces
  // whose outward direction is within 60 degrees of `underside` (in the plane of each ring) take
  // `undersideColor` (a tentacle's suckers).
  void Tube(const std::vector<engine::Vector3>& path, const std::vector<float>& radii, int sides,
            const engine::Color& color, const engine::Vector3& underside, const engine::Color& undersideColor);

  bool Empty() const { return positions_.empty(); }
  std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

 private:
  std::vector<engine::Vector3> positions_, normals_;
  std::vector<engine::Vector2> uv_;
  std::vector<engine::Color> colors_;
  std::vector<uint32_t> triangles_;
};

}  // namespace content
