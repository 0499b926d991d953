#include "engine/fracture/FractureCells.h"

#include <btBulletCollisionCommon.h>
#include <voro++.hh>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/RingQueue.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {

constexpr float kHullMargin = 0.01f;
constexpr int kMaxCells = 512;
// The cells of a building cut whole: 16 for most buildings of the first levels.
constexpr size_t kSlotsPerCut = 16;
// Face corners a slot has room for. Cells of the first levels' buildings (cut into fewer cells) have
// up to 84, later ones at most 42 (bench_game HeadlessLevel 1 and 60); at 64, one in twenty of the
// first level's cells grew its slot in play.
constexpr size_t kTypicalCorners = 88;

// The side a face belongs to (0: x, 1: y, 2: z) and a point's two coordinates on that side.
int SideOf(const Vector3& n) {
  const Vector3 a = glm::abs(n);
  if (a.x >= a.y && a.x >= a.z) return 0;
  return a.y >= a.z ? 1 : 2;
}
Vector2 OnSide(int side, const Vector3& p) {
  if (side == 0) return {p.z, p.y};
  if (side == 1) return {p.x, p.z};
  return {p.x, p.y};
}

// Building a voro++ container precomputes a search table from its block size alone, which costs more
// than cutting a typical building. Containers are kept per box size and block count and emptied for
// the next cut; points go in relative to the box's low corner, so a box of the same size elsewhere
// reuses them. Every difference voro++ takes is between such offsets, which are exact in double for
// float inputs, so the cells come out bit for bit as with a container placed at the box itself.
class ContainerCache {
 public:
  voro::container& Get(double sx, double sy, double sz, int blocks) {
    ++clock_;
    Entry* oldest = &entries_[0];
    for (Entry& e : entries_) {
      if (e.container && e.sx == sx && e.sy == sy && e.sz == sz && e.blocks == blocks) {
        e.lastUse = clock_;
        e.container->clear();
        return *e.container;
      }
      if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    oldest->container =
        std::make_unique<voro::container>(0.0, sx, 0.0, sy, 0.0, sz, blocks, blocks, blocks, false, false, false, 8);
    oldest->sx = sx;
    oldest->sy = sy;
    oldest->sz = sz;
    oldest->blocks = blocks;
    oldest->lastUse = clock_;
    return *oldest->container;
  }

 private:
  struct Entry {
    std::unique_ptr<voro::container> container;
    double sx = 0, sy = 0, sz = 0;
    int blocks = 0;
    uint64_t lastUse = 0;
  };
  std::array<Entry, 8> entries_;
  uint64_t clock_ = 0;
};

}  // namespace

BoxProjection BoxProjection::Stretched(const Bounds& box) {
  const Vector3 size = glm::max(box.Size(), Vector3(1e-2f));
  const Vector3 lo = box.center - size * 0.5f;
  BoxProjection projection;
  for (int side = 0; side < 3; ++side) {
    Side& s = projection.sides_[static_cast<size_t>(side)];
    s.origin = OnSide(side, lo);
    const Vector2 extent = OnSide(side, size);
    s.uvPerU = {1 / extent.x, 0};
    s.uvPerV = {0, 1 / extent.y};
  }
  return projection;
}

BoxProjection BoxProjection::FromMesh(const Mesh& mesh, const Bounds& box) {
  BoxProjection projection = Stretched(box);
  const auto& positions = mesh.Vertices();
  const auto& uv = mesh.UV();
  const auto& triangles = mesh.Triangles();
  if (uv.size() != positions.size()) return projection;
  float largest[3] = {0, 0, 0};
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const uint32_t i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
    if (i0 >= positions.size() || i1 >= positions.size() || i2 >= positions.size()) continue;
    const Vector3 normal = glm::cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
    const int side = SideOf(normal);
    const Vector2 a = OnSide(side, positions[i0]);
    const Vector2 e1 = OnSide(side, positions[i1]) - a, e2 = OnSide(side, positions[i2]) - a;
    const float area = e1.x * e2.y - e1.y * e2.x;  // twice the area seen along the side's axis
    if (std::abs(area) <= largest[side]) continue;
    largest[side] = std::abs(area);
    // The affine map with uv(a + e1) and uv(a + e2): solve [e1 e2] per-unit = [duv1 duv2].
    const Vector2 d1 = uv[i1] - uv[i0], d2 = uv[i2] - uv[i0];
    Side& s = projection.sides_[static_cast<size_t>(side)];
    s.origin = a;
    s.uvAtOrigin = uv[i0];
    s.uvPerU = (d1 * e2.y - d2 * e1.y) / area;
    s.uvPerV = (d2 * e1.x - d1 * e2.x) / area;
  }
  return projection;
}

Vector2 BoxProjection::UV(const Vector3& point, const Vector3& normal) const {
  const int side = SideOf(normal);
  const Side& s = sides_[static_cast<size_t>(side)];
  const Vector2 d = OnSide(side, point) - s.origin;
  return s.uvAtOrigin + s.uvPerU * d.x + s.uvPerV * d.y;
}

namespace {
struct Neighbour {
  double dx, dy, dz, rsq;
  int id;
};
// Room for a typical cell, so that a slot seldom grows again when a later cut reuses it.
void ReserveTypical(FractureCellGeometry& slot) {
  slot.positions.reserve(kTypicalCorners);
  slot.normals.reserve(kTypicalCorners);
  slot.uvs.reserve(kTypicalCorners);
  slot.triangles.reserve(2 * kTypicalCorners);
  slot.hullPoints.reserve(kTypicalCorners / 2);
}

// What a cut works in, kept by each thread from one cut to the next: a voro++ cell allocates dozens
// of arrays when it is made, more than the rest of a small cut together.
struct CutScratch {
  voro::voronoicell cell;
  std::vector<double> vertices, normals;
  std::vector<int> faces;
  std::vector<Neighbour> neighbours;
  std::vector<std::array<double, 3>> points;
};
}  // namespace

std::vector<FractureCellGeometry> CutFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed,
                                                   const BoxProjection* texture) {
  std::vector<FractureCellGeometry> cells;
  cells.resize(CutFractureCells(localBounds, cellCount, seed, texture, cells));
  return cells;
}

size_t CutFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed, const BoxProjection* texture,
                        std::vector<FractureCellGeometry>& cells) {
  size_t cut = 0;
  cellCount = std::clamp(cellCount, 1, kMaxCells);
  const Vector3 minSize(1e-2f);
  const Vector3 size = glm::max(localBounds.Size(), minSize);
  const Vector3 lo = localBounds.center - size * 0.5f;
  const Vector3 hi = localBounds.center + size * 0.5f;
  const BoxProjection projection = texture ? *texture : BoxProjection::Stretched(localBounds);

  // About five points per block is where voro++ is quickest.
  const int blocks = std::max(1, static_cast<int>(std::cbrt(cellCount / 5.0)));
  const double ox = lo.x, oy = lo.y, oz = lo.z;
  const double sx = double(hi.x) - ox, sy = double(hi.y) - oy, sz = double(hi.z) - oz;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> ux(lo.x, hi.x), uy(lo.y, hi.y), uz(lo.z, hi.z);
  cells.reserve(static_cast<size_t>(cellCount));
  thread_local CutScratch scratch;
  std::vector<std::array<double, 3>>& points = scratch.points;
  points.resize(static_cast<size_t>(cellCount));
  for (auto& p : points) {
    const float x = ux(rng), y = uy(rng), z = uz(rng);
    p = {double(x) - ox, double(y) - oy, double(z) - oz};
  }

  voro::voronoicell& cell = scratch.cell;
  std::vector<double>& vertices = scratch.vertices;
  std::vector<double>& normals = scratch.normals;
  std::vector<int>& faces = scratch.faces;
  // Turns the computed cell around the point at (px, py, pz) into a piece.
  auto addCell = [&](double px, double py, double pz) {
    px += ox;  // exact: undoes the offset the point went in with
    py += oy;
    pz += oz;
    cell.vertices(px, py, pz, vertices);
    cell.face_vertices(faces);
    cell.normals(normals);
    double cx, cy, cz;
    cell.centroid(cx, cy, cz);
    const Vector3 centroid(static_cast<float>(px + cx), static_cast<float>(py + cy), static_cast<float>(pz + cz));

    if (cut == cells.size()) ReserveTypical(cells.emplace_back());
    FractureCellGeometry& out = cells[cut];
    out.positions.clear();
    out.normals.clear();
    out.uvs.clear();
    out.triangles.clear();
    std::vector<Vector3>& positions = out.positions;
    std::vector<Vector3>& meshNormals = out.normals;
    std::vector<Vector2>& uvs = out.uvs;
    std::vector<uint32_t>& triangles = out.triangles;
    size_t corners = 0, fans = 0;
    for (size_t f = 0; f < faces.size(); f += static_cast<size_t>(faces[f]) + 1) {
      corners += static_cast<size_t>(faces[f]);
      fans += static_cast<size_t>(std::max(faces[f] - 2, 0)) * 3;
    }
    positions.reserve(corners);
    meshNormals.reserve(corners);
    uvs.reserve(corners);
    triangles.reserve(fans);
    size_t k = 0;
    for (size_t f = 0; k < faces.size() && 3 * f + 2 < normals.size(); ++f) {
      const int n = faces[k];
      const int* idx = &faces[k + 1];
      k += static_cast<size_t>(n) + 1;
      Vector3 normal(static_cast<float>(normals[3 * f]), static_cast<float>(normals[3 * f + 1]),
                     static_cast<float>(normals[3 * f + 2]));
      const float len = glm::length(normal);
      if (n < 3 || len < 1e-9f) continue;
      normal /= len;
      const auto base = static_cast<uint32_t>(positions.size());
      for (int v = 0; v < n; ++v) {
        const size_t vi = static_cast<size_t>(idx[v]) * 3;
        const Vector3 p(static_cast<float>(vertices[vi]), static_cast<float>(vertices[vi + 1]),
                        static_cast<float>(vertices[vi + 2]));
        positions.push_back(p - centroid);
        meshNormals.push_back(normal);
        uvs.push_back(projection.UV(p, normal));
      }
      // Front faces wind clockwise seen from outside, as the renderer culls: cross(b - a, c - a)
      // points out.
      const Vector3 a = positions[base], b = positions[base + 1], c = positions[base + 2];
      const bool flip = glm::dot(glm::cross(b - a, c - a), normal) < 0;
      for (int v = 1; v + 1 < n; ++v) {
        triangles.push_back(base);
        triangles.push_back(base + static_cast<uint32_t>(flip ? v + 1 : v));
        triangles.push_back(base + static_cast<uint32_t>(flip ? v : v + 1));
      }
    }
    if (triangles.empty()) return;

    out.center = centroid;
    out.volume = static_cast<float>(cell.volume());
    const size_t count = vertices.size() / 3;
    out.hullPoints.resize(count);
    for (size_t v = 0; v < count; ++v) {
      out.hullPoints[v] = Vector3(static_cast<float>(vertices[3 * v]) - centroid.x,
                                  static_cast<float>(vertices[3 * v + 1]) - centroid.y,
                                  static_cast<float>(vertices[3 * v + 2]) - centroid.z);
    }
    ++cut;
  };

  if (blocks == 1) {
    // In a single block voro++ starts each cell as the box and cuts it by every other point. The
    // same cells are cut here directly, without a container and its search table, which cost more
    // than the cuts for most buildings; the cuts come in another order, so the cells are the same
    // solids to rounding (not bit for bit).
    // A single-block container leaves out a point that its block lookup places past the far side
    // of the box (a draw that rounds up onto the far face): so does this.
    const double inverseX = 1.0 / sx, inverseY = 1.0 / sy, inverseZ = 1.0 / sz;
    std::erase_if(points, [&](const std::array<double, 3>& p) {
      return !(p[0] * inverseX < 1.0 && p[1] * inverseY < 1.0 && p[2] * inverseZ < 1.0);
    });
    // Each cell is cut by its nearest neighbours first. Once the next point is farther away than
    // the cell's farthest vertex (both as voro++ keeps them: the cutting plane lies halfway, and a
    // cell's vertices are stored at twice their offset), neither it nor any point after it can cut
    // the cell: a cell of n points takes a handful of cuts instead of n - 1.
    std::vector<Neighbour>& neighbours = scratch.neighbours;
    neighbours.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto& p = points[i];
      neighbours.clear();
      for (size_t j = 0; j < points.size(); ++j) {
        if (j == i) continue;
        const double dx = points[j][0] - p[0], dy = points[j][1] - p[1], dz = points[j][2] - p[2];
        neighbours.push_back({dx, dy, dz, dx * dx + dy * dy + dz * dz, static_cast<int>(j)});
      }
      // Ties keep the points' order, so the cuts (and the cell's vertex order) follow the seed alone.
      std::sort(neighbours.begin(), neighbours.end(), [](const Neighbour& a, const Neighbour& b) {
        return a.rsq < b.rsq || (a.rsq == b.rsq && a.id < b.id);
      });
      cell.init(-p[0], sx - p[0], -p[1], sy - p[1], -p[2], sz - p[2]);
      bool kept = true;
      for (const Neighbour& n : neighbours) {
        if (n.rsq > cell.max_radius_squared()) break;
        kept = cell.nplane(n.dx, n.dy, n.dz, n.rsq, n.id);
        if (!kept) break;
      }
      if (kept) addCell(p[0], p[1], p[2]);
    }
    return cut;
  }

  thread_local ContainerCache cache;
  voro::container& container = cache.Get(sx, sy, sz, blocks);
  for (size_t i = 0; i < points.size(); ++i) container.put(static_cast<int>(i), points[i][0], points[i][1], points[i][2]);
  voro::c_loop_all loop(container);
  if (loop.start()) do {
      if (!container.compute_cell(cell, loop)) continue;
      double px, py, pz;
      loop.pos(px, py, pz);
      addCell(px, py, pz);
    } while (loop.inc());
  return cut;
}

namespace {

// A hull whose points are rewritten in place when the pool hands it out again. A reused hull is
// left as a new one would be (unit scale, Bullet's default margin while its box is computed, then
// the pieces' margin), so a piece collides the same whichever hull it got.
class PooledHull : public btConvexHullShape {
 public:
  PooledHull(const btVector3* points, int count)
      : btConvexHullShape(&points[0].x(), count, static_cast<int>(sizeof(btVector3))) {
    setMargin(kHullMargin);
  }
  void Reset(const btVector3* points, int count) {
    m_localScaling.setValue(1, 1, 1);
    m_collisionMargin = CONVEX_DISTANCE_MARGIN;
    m_unscaledPoints.resize(count);  // keeps its capacity when shrinking
    for (int i = 0; i < count; ++i) m_unscaledPoints[i] = points[i];
    recalcLocalAabb();
    setMargin(kHullMargin);
  }
};

// Shared things the pieces of a break use: each is handed out again once only the pool holds it.
template <class T>
class SharedPool {
 public:
  // A free item, or null when every one is in use.
  std::shared_ptr<T> TakeFree() {
    for (size_t n = 0; n < items_.size(); ++n) {
      next_ = (next_ + 1) % items_.size();
      if (items_[next_].use_count() == 1) return items_[next_];
    }
    return nullptr;
  }
  void Add(const std::shared_ptr<T>& item) { items_.push_back(item); }
  size_t Size() const { return items_.size(); }

 private:
  std::vector<std::shared_ptr<T>> items_;
  size_t next_ = 0;
};

// Kept for the whole process and never destroyed: the meshes are engine objects, which must not
// outlive the object table when the process exits.
SharedPool<Mesh>& CellMeshes() {
  static auto* pool = new SharedPool<Mesh>();
  return *pool;
}
SharedPool<PooledHull>& CellHulls() {
  static auto* pool = new SharedPool<PooledHull>();
  return *pool;
}

}  // namespace

void ReserveFractureCells(size_t count) {
  while (CellMeshes().Size() < count) {
    auto mesh = std::make_shared<Mesh>("Fracture cell");
    mesh->EditVertices().reserve(kTypicalCorners);
    mesh->EditNormals().reserve(kTypicalCorners);
    mesh->EditUV().reserve(kTypicalCorners);
    mesh->EditColors().reserve(kTypicalCorners);
    mesh->EditTriangles().reserve(2 * kTypicalCorners);
    CellMeshes().Add(mesh);
  }
  const std::vector<btVector3> points(kTypicalCorners / 2, btVector3(0, 0, 0));
  while (CellHulls().Size() < count) {
    CellHulls().Add(std::make_shared<PooledHull>(points.data(), static_cast<int>(points.size())));
  }
}

std::vector<FractureCell> BuildFractureCells(std::vector<FractureCellGeometry> geometry, const Color& color) {
  std::vector<FractureCell> cells;
  BuildFractureCells(geometry.data(), geometry.size(), color, cells);
  return cells;
}

void BuildFractureCells(const FractureCellGeometry* geometry, size_t count, const Color& color,
                        std::vector<FractureCell>& out) {
  thread_local btAlignedObjectArray<btVector3> hullPoints;
  for (size_t i = 0; i < count; ++i) {
    const FractureCellGeometry& g = geometry[i];
    FractureCell& cell = out.emplace_back();
    cell.center = g.center;
    cell.volume = g.volume;
    cell.mesh = CellMeshes().TakeFree();
    if (!cell.mesh) {
      cell.mesh = std::make_shared<Mesh>("Fracture cell");
      CellMeshes().Add(cell.mesh);
    }
    Mesh& mesh = *cell.mesh;
    mesh.EditColors().assign(g.positions.size(), color);
    mesh.EditVertices().assign(g.positions.begin(), g.positions.end());
    mesh.EditNormals().assign(g.normals.begin(), g.normals.end());
    mesh.EditUV().assign(g.uvs.begin(), g.uvs.end());
    mesh.EditTriangles().assign(g.triangles.begin(), g.triangles.end());
    mesh.MarkChanged();

    hullPoints.resize(static_cast<int>(g.hullPoints.size()));
    for (size_t v = 0; v < g.hullPoints.size(); ++v) hullPoints[static_cast<int>(v)] = bullet::ToBt(g.hullPoints[v]);
    std::shared_ptr<PooledHull> hull = CellHulls().TakeFree();
    if (hull) {
      hull->Reset(&hullPoints[0], hullPoints.size());
    } else {
      hull = std::make_shared<PooledHull>(&hullPoints[0], hullPoints.size());
      CellHulls().Add(hull);
    }
    cell.shape = std::move(hull);
  }
}

std::vector<FractureCell> ComputeFractureCells(const Bounds& localBounds, int cellCount, uint32_t seed,
                                               const Color& color, const BoxProjection* texture) {
  return BuildFractureCells(CutFractureCells(localBounds, cellCount, seed, texture), color);
}

// --- cuts in the background --------------------------------------------------------------------

// A browser build without threads makes each cut on the main thread when the break finishes it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kCutInBackground = false;
#else
constexpr bool kCutInBackground = true;
#endif

// A first small cut makes the calling thread's own working arrays (its voro++ cell among them), so
// that the first cut of a level does not.
void WarmThisThread() {
  std::vector<FractureCellGeometry> warm;
  CutFractureCells(Bounds(Vector3(0), Vector3(1)), 2, 1, nullptr, warm);
}

// One thread that cuts what FractureCut::Start hands it, oldest first, and the pool of cuts. A cut
// let go before it started goes back to the pool and is skipped; the queue may then hold it twice
// once it is handed out again, and only the entry that finds it queued cuts it.
class CutWorker {
 public:
  static CutWorker& Get() {
    static CutWorker worker;
    return worker;
  }

  // A free cut from the pool (a new one while the pool grows), under the lock.
  FractureCut* Take() {
    if (free_.empty()) {
      all_.push_back(std::unique_ptr<FractureCut>(new FractureCut()));
      all_.back()->geometry_.reserve(kSlotsPerCut);
      return all_.back().get();
    }
    FractureCut* cut = free_.back();
    free_.pop_back();
    return cut;
  }
  // Under the lock.
  void Free(FractureCut& cut) {
    cut.state_ = FractureCut::State::Free;
    cut.released_ = false;
    for (FractureCellGeometry& slot : cut.geometry_) freeSlots_.push_back(std::move(slot));
    cut.geometry_.clear();
    free_.push_back(&cut);
  }
  // Slots for the cells of a cut about to be made, from those free cuts gave back, under the lock.
  // A cut that needs more grows its own.
  void LendSlots(FractureCut& cut) {
    const size_t wanted = static_cast<size_t>(std::clamp(cut.cellCount_, 1, kMaxCells));
    while (cut.geometry_.size() < wanted && !freeSlots_.empty()) {
      cut.geometry_.push_back(std::move(freeSlots_.back()));
      freeSlots_.pop_back();
    }
  }
  void Reserve(size_t cuts, size_t cells) {
    while (all_.size() < cuts) {
      all_.push_back(std::unique_ptr<FractureCut>(new FractureCut()));
      all_.back()->geometry_.reserve(kSlotsPerCut);
      free_.push_back(all_.back().get());
    }
    while (freeSlots_.size() < cells) ReserveTypical(freeSlots_.emplace_back());
    StartThread();
  }

  void StartThread() {
    if (kCutInBackground && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }

  void Submit(FractureCut& cut) {
    if (!kCutInBackground) return;  // stays queued: Finish cuts it
    StartThread();
    queue_.PushBack(&cut);
    wake_.notify_one();
  }

  std::mutex& Mutex() { return mutex_; }
  std::condition_variable& Done() { return done_; }

  ~CutWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    WarmThisThread();
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.Empty(); });
      if (stop_) return;
      FractureCut* cut = queue_.Front();
      queue_.PopFront();
      if (cut->state_ != FractureCut::State::Queued) continue;
      cut->state_ = FractureCut::State::Cutting;
      LendSlots(*cut);
      lock.unlock();
      cut->Cut();
      lock.lock();
      if (cut->released_) {
        Free(*cut);
        continue;
      }
      cut->state_ = FractureCut::State::Cut;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  RingQueue<FractureCut*> queue_;
  std::vector<std::unique_ptr<FractureCut>> all_;
  std::vector<FractureCut*> free_;
  // Cell slots no cut holds: a cut borrows them while it holds cells and gives them back when it is
  // freed, so the slots (and their arrays) number the cells outstanding at the busiest moment.
  std::vector<FractureCellGeometry> freeSlots_;
  std::thread thread_;
  bool stop_ = false;
};

void FractureCut::Release::operator()(FractureCut* cut) const {
  CutWorker& worker = CutWorker::Get();
  std::lock_guard lock(worker.Mutex());
  if (cut->state_ == State::Cutting) {
    cut->released_ = true;  // the worker frees it when its cut is done
  } else {
    worker.Free(*cut);
  }
}

FractureCut::Handle FractureCut::Start(const Bounds& localBounds, int cellCount, uint32_t seed, const Color& color,
                                       const std::optional<BoxProjection>& texture) {
  CutWorker& worker = CutWorker::Get();
  std::lock_guard lock(worker.Mutex());
  FractureCut* cut = worker.Take();
  cut->bounds_ = localBounds;
  cut->cellCount_ = cellCount;
  cut->seed_ = seed;
  cut->color_ = color;
  cut->texture_ = texture;
  cut->cutCells_ = 0;
  cut->state_ = State::Queued;
  worker.Submit(*cut);
  return Handle(cut);
}

void FractureCut::Cut() {
  cutCells_ = CutFractureCells(bounds_, cellCount_, seed_, texture_ ? &*texture_ : nullptr, geometry_);
}

void FractureCut::Finish(std::vector<FractureCell>& out) {
  CutWorker& worker = CutWorker::Get();
  std::unique_lock lock(worker.Mutex());
  if (state_ == State::Queued) {
    // Not started yet: cut here rather than wait behind the cuts queued before it.
    state_ = State::Cutting;
    worker.LendSlots(*this);
    lock.unlock();
    Cut();
    lock.lock();
    state_ = State::Cut;
  }
  worker.Done().wait(lock, [this] { return state_ == State::Cut; });
  state_ = State::Finished;
  lock.unlock();
  // The worker leaves a finished cut alone: its geometry is read without the lock.
  BuildFractureCells(geometry_.data(), cutCells_, color_, out);
}

void FractureCut::Reserve(size_t cuts, size_t cells) {
  {
    CutWorker& worker = CutWorker::Get();
    std::lock_guard lock(worker.Mutex());
    worker.Reserve(cuts, cells);
  }
  WarmThisThread();  // a break may cut on this thread a cut the worker has not started
}

std::vector<FractureCell> FractureCut::Finish() {
  std::vector<FractureCell> cells;
  Finish(cells);
  return cells;
}

}  // namespace engine
