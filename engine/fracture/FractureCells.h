#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/mesh/Bounds.h"
#include "engine/mesh/Mesh.h"

class btConvexHullShape;

namespace engine {

// How the pieces are textured. Each face takes the mapping of the side it faces most: faces along
// x map (z, y), along y (x, z), along z (x, y), each side by its own affine map to texture space.
class BoxProjection {
 public:
  // The texture stretched once over the box on every side.
  static BoxProjection Stretched(const Bounds& box);
  // The mapping the mesh's own faces use, side by side (from the largest triangle facing that way),
  // so pieces carry the texture at the object's scale; sides the mesh has no face for stretch over
  // `box`.
  static BoxProjection FromMesh(const Mesh& mesh, const Bounds& box);

  Vector2 UV(const Vector3& point, const Vector3& normal) const;

 private:
  struct Side {
    Vector2 origin{0, 0};  // in the side's two coordinates
    Vector2 uvAtOrigin{0, 0};
    Vector2 uvPerU{1, 0}, uvPerV{0, 1};  // texture coordinates per unit along the two coordinates
  };
  std::array<Side, 3> sides_;
};

// One precomputed piece: a convex cell of the object's local bounds, as a render mesh and a hull,
// both centred on the cell's centroid.
struct FractureCell {
  std::shared_ptr<Mesh> mesh;                // flat-shaded, box-projected UVs
  std::shared_ptr<btConvexHullShape> shape;  // unscaled, in the object's local units
  Vector3 center{0, 0, 0};                   // centroid in the object's local frame
  float volume = 0;
};

// Cuts the box into `cellCount` Voronoi cells around seeded random points (the same seed gives the
// same cells). A flat box is thickened a little so that every cell has a volume. Without a
// projection the texture is stretched once over the box.
std::vector<FractureCell> ComputeFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed,
                                               const Color& color = Color::White(),
                                               const BoxProjection* texture = nullptr);

}  // namespace engine
