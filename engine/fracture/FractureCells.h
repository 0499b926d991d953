#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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

// What a piece is built from, as the cut leaves it (no engine objects, so any thread may cut).
struct FractureCellGeometry {
  std::vector<Vector3> positions, normals;  // flat-shaded faces, centred on the centroid
  std::vector<Vector2> uvs;
  std::vector<uint32_t> triangles;
  std::vector<Vector3> hullPoints;  // the cell's corners, centred on the centroid
  Vector3 center{0, 0, 0};
  float volume = 0;
};

// Cuts the box into `cellCount` Voronoi cells around seeded random points (the same seed gives the
// same cells). A flat box is thickened a little so that every cell has a volume. Without a
// projection the texture is stretched once over the box. Safe on any thread.
std::vector<FractureCellGeometry> CutFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed,
                                                   const BoxProjection* texture = nullptr);
// The same into `out`, whose elements are overwritten in place so that their arrays keep their
// capacity from one cut to the next: the cells are the first `returned` elements; `out` is grown
// when it has too few and never shrunk.
size_t CutFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed, const BoxProjection* texture,
                        std::vector<FractureCellGeometry>& out);
// The pieces' meshes and hulls, on the thread that owns the engine's objects.
std::vector<FractureCell> BuildFractureCells(std::vector<FractureCellGeometry> geometry, const Color& color);
// The same for `count` cells, appended to `out`. Meshes and hulls come from a process-wide pool: one
// that nothing but the pool holds any more (its pieces were put away) is rewritten in place.
void BuildFractureCells(const FractureCellGeometry* geometry, size_t count, const Color& color,
                        std::vector<FractureCell>& out);
// Grows the pool of piece meshes and hulls to `count`, each with room for a typical cell.
void ReserveFractureCells(size_t count);
// Both at once.
std::vector<FractureCell> ComputeFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed,
                                               const Color& color = Color::White(),
                                               const BoxProjection* texture = nullptr);

// A cut made on a background thread while the game goes on; Finish gives the pieces (waiting for
// the cut, or making it on the calling thread if the background has not started it yet). The
// pieces do not depend on which thread cut them. Cuts are kept in a pool with their arrays, so
// that preparing objects during play takes no memory once the pool has grown to the busiest
// moment. Letting go of a cut (its Handle) that has not started drops it.
class FractureCut {
 public:
  struct Release {
    void operator()(FractureCut* cut) const;
  };
  using Handle = std::unique_ptr<FractureCut, Release>;

  static Handle Start(const Bounds& localBounds, int cellCount, uint32_t seed, const Color& color,
                      const std::optional<BoxProjection>& texture);
  // Once per cut, on the thread that owns the engine's objects: the pieces appended to `out`.
  void Finish(std::vector<FractureCell>& out);
  std::vector<FractureCell> Finish();
  // Grows the pool of cuts to `cuts` and the free cell slots they share to `cells`, each with room
  // for a typical cell: a level's start takes the memory its busiest moments would take in play.
  static void Reserve(size_t cuts, size_t cells);

 private:
  friend class CutWorker;
  // Free: in the pool. A cut let go while it is being cut is freed by the worker when it is done.
  enum class State { Free, Queued, Cutting, Cut, Finished };
  FractureCut() = default;
  void Cut();

  Bounds bounds_;
  int cellCount_ = 0;
  uint32_t seed_ = 0;
  Color color_ = Color::White();
  std::optional<BoxProjection> texture_;
  // Guarded by the worker's lock.
  State state_ = State::Free;
  bool released_ = false;
  std::vector<FractureCellGeometry> geometry_;  // the first cutCells_ are this cut's
  size_t cutCells_ = 0;
};

}  // namespace engine
