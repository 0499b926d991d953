#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/mesh/Bounds.h"
#include "engine/mesh/Mesh.h"

class btConvexHullShape;

namespace engine {

// One precomputed piece: a convex cell of the object's local bounds, as a render mesh and a hull,
// both centred on the cell's centroid.
struct FractureCell {
  std::shared_ptr<Mesh> mesh;                // flat-shaded, box-projected UVs over the bounds
  std::shared_ptr<btConvexHullShape> shape;  // unscaled, in the object's local units
  Vector3 center{0, 0, 0};                   // centroid in the object's local frame
  float volume = 0;
};

// Cuts the box into `cellCount` Voronoi cells around seeded random points (the same seed gives the
// same cells). A flat box is thickened a little so that every cell has a volume.
std::vector<FractureCell> ComputeFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed,
                                               const Color& color = Color::White());

}  // namespace engine
