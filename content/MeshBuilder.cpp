/*
 * Appends simple solids to one shared set of vertex and index arrays and turns the result into a
 * mesh. Quad and Triangle are the only methods that write to the arrays; the box, roofs, prism and
 * tube are sequences of calls to them. Corners are given clockwise as seen from outside, and the
 * normal is computed from that same order. Shapes accumulate in the builder, so several can share
 * one mesh, until Build passes the arrays on.
 */
#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
// The cross product points outward when a, b, c run clockwise seen from outside. A face with no
// area has no direction, so it gets straight up instead of a division by zero.
Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 n = glm::cross(b - a, c - a);
  const float length = glm::length(n);
  return length > 1e-12f ? n / length : Vector3(0, 1, 0);
}
}  // namespace

void MeshBuilder::Quad(const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br, const Vector2& uv0,
                       const Vector2& uv1, const Color& color) {
  // Read before the inserts, because indices count from the vertices already stored: with 8
  // present, the quad's triangles are 8, 9, 10 and 8, 10, 11. Each per-vertex array then grows by
  // four, which keeps them the same length.
  const auto base = static_cast<uint32_t>(positions_.size());
  // Taken from three corners only, so `br` should lie in the plane of the others.
  const Vector3 n = FaceNormal(bl, tl, tr);
  positions_.insert(positions_.end(), {bl, tl, tr, br});
  normals_.insert(normals_.end(), {n, n, n, n});
  uv_.insert(uv_.end(), {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}});
  colors_.insert(colors_.end(), {color, color, color, color});
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One UV serves all three corners, so the whole face samples a single point of the texture.
void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector2& uv,
                           const Color& color) {
  const auto base = static_cast<uint32_t>(positions_.size());
  const Vector3 n = FaceNormal(a, b, c);
  positions_.insert(positions_.end(), {a, b, c});
  normals_.insert(normals_.end(), {n, n, n});
  uv_.insert(uv_.end(), {uv, uv, uv});
  colors_.insert(colors_.end(), {color, color, color});
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Box(const Vector3& min, const Vector3& size, const Color& sides, const Color& top,
                      const Vector2& uvUnit, const Vector2& capUV, bool bottom) {
  const float x0 = min.x, y0 = min.y, z0 = min.z;
  const float x1 = min.x + size.x, y1 = min.y + size.y, z1 = min.z + size.z;
  // Repeats per face, with `uvUnit.x` serving both horizontal directions. A box of 8 x 12 x 4 with
  // a unit of (4, 6) gives u = 2, w = 1 and v = 2. Neither component of the unit may be zero.
  const float u = size.x / uvUnit.x, w = size.z / uvUnit.x, v = size.y / uvUnit.y;
  // Sides first: the fracture pieces take the first vertex's colour, which should be the wall's.
  Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0}, {u, v}, sides);  // -z
  Quad({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {0, 0}, {u, v}, sides);  // +z
  Quad({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {0, 0}, {w, v}, sides);  // -x
  Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {0, 0}, {w, v}, sides);  // +x
  Quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, capUV, capUV, top);      // top
  if (bottom) Quad({x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, capUV, capUV, top);
}

void MeshBuilder::GableRoof(const Vector3& min, const Vector3& size, float height, const Color& roof,
                            const Color& gable, const Vector2& capUV) {
  // `min.y` is the height of the eaves and `size.y` is not read. A span of x from 0 to 10 at y = 8
  // with height 3 puts the ridge at x = 5, y = 11. No underside is made.
  const float x0 = min.x, y = min.y, z0 = min.z;
  const float x1 = min.x + size.x, z1 = min.z + size.z, xm = (x0 + x1) * 0.5f, yr = y + height;
  Quad({x0, y, z1}, {xm, yr, z1}, {xm, yr, z0}, {x0, y, z0}, capUV, capUV, roof);
  Quad({x1, y, z0}, {xm, yr, z0}, {xm, yr, z1}, {x1, y, z1}, capUV, capUV, roof);
  Triangle({x0, y, z0}, {xm, yr, z0}, {x1, y, z0}, capUV, gable);
  Triangle({x1, y, z1}, {xm, yr, z1}, {x0, y, z1}, capUV, gable);
}

void MeshBuilder::Pyramid(const Vector3& min, const Vector3& size, float height, const Color& color,
                          const Vector2& capUV) {
  const float x0 = min.x, y = min.y, z0 = min.z;
  const float x1 = min.x + size.x, z1 = min.z + size.z;
  // The apex stands over the middle of the base, which may also be oblong. Only the four slopes
  // are made; the base stays open.
  const Vector3 apex{(x0 + x1) * 0.5f, y + height, (z0 + z1) * 0.5f};
  Triangle({x0, y, z0}, apex, {x1, y, z0}, capUV, color);
  Triangle({x1, y, z0}, apex, {x1, y, z1}, capUV, color);
  Triangle({x1, y, z1}, apex, {x0, y, z1}, capUV, color);
  Triangle({x0, y, z1}, apex, {x0, y, z0}, capUV, color);
}

void MeshBuilder::Prism(const Vector3& base, float radius, float height, int sides, const Color& color,
                        const Vector2& capUV, float topRadiusScale) {
  const float step = 6.2831853f / static_cast<float>(sides);
  const Vector3 up{0, height, 0};
  const Vector3 topCentre = base + up;
  for (int i = 0; i < sides; ++i) {
    const float a = step * static_cast<float>(i), b = step * static_cast<float>(i + 1);
    const Vector3 p{std::cos(a) * radius, 0, std::sin(a) * radius};
    const Vector3 q{std::cos(b) * radius, 0, std::sin(b) * radius};
    // The top ring is the bottom one scaled about the axis, so a scale below 1 tapers the prism.
    // Each step adds one wall and its wedge of both caps, and the caps list their rim points in
    // opposite orders so that one faces up and the other down.
    const Vector3 pt = base + up + p * topRadiusScale, qt = base + up + q * topRadiusScale;
    Quad(base + p, pt, qt, base + q, capUV, capUV, color);
    Triangle(topCentre, qt, pt, capUV, color);
    Triangle(base, base + p, base + q, capUV, color);
  }
}

void MeshBuilder::Tube(const std::vector<Vector3>& path, const std::vector<float>& radii, int sides, const Color& color,
                       const Vector3& underside, const Color& undersideColor) {
  // Surplus points or radii are ignored. Two points are the least that define a direction, and the
  // `k - 1` and `n - 2` lookups below rely on that.
  const size_t n = std::min(path.size(), radii.size());
  if (n < 2 || sides < 3) return;
  // A frame per ring, carried along the path so the rings do not twist.
  std::vector<std::vector<Vector3>> rings(n);
  std::vector<Vector3> sideDirections(n);
  Vector3 normal{1, 0, 0};
  for (size_t k = 0; k < n; ++k) {
    const Vector3 tangent = glm::normalize(k + 1 < n ? path[k + 1] - path[k] : path[k] - path[k - 1]);
    // Removes the part of the previous ring's normal that lies along the new tangent, so the frame
    // turns only as far as the path bends. The path must not start along x, where nothing of the
    // first normal would be left, and neighbouring points must differ.
    normal = glm::normalize(normal - tangent * glm::dot(normal, tangent));
    const Vector3 binormal = glm::cross(tangent, normal);
    Vector3 under = underside - tangent * glm::dot(underside, tangent);
    // Where the path runs parallel to `underside`, its projection into the ring vanishes and the
    // ring's normal stands in.
    sideDirections[k] = glm::length(under) > 1e-6f ? glm::normalize(under) : normal;
    for (int i = 0; i < sides; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
      rings[k].push_back(path[k] + (normal * std::cos(a) + binormal * std::sin(a)) * radii[k]);
    }
  }
  for (size_t k = 0; k + 1 < n; ++k) {
    for (int i = 0; i < sides; ++i) {
      // Wraps the last side back to the first: with 6 sides, i = 5 joins to j = 0.
      const int j = (i + 1) % sides;
      const Vector3 &a = rings[k][static_cast<size_t>(i)], &b = rings[k + 1][static_cast<size_t>(i)];
      const Vector3 &c = rings[k + 1][static_cast<size_t>(j)], &d = rings[k][static_cast<size_t>(j)];
      // From the middle of the segment to the middle of the face, which is the outward direction.
      // The suckers' test compares it with the underside, and 0.5 is the cosine of 60 degrees.
      const Vector3 mid = (a + b + c + d) * 0.25f - (path[k] + path[k + 1]) * 0.5f;
      const bool sucker = glm::dot(glm::normalize(mid), sideDirections[k]) > 0.5f;
      // Wound so the outward side is the front; checked against the ring's centre.
      const Vector3 faceNormal = glm::cross(b - a, c - a);
      if (glm::dot(faceNormal, mid) >= 0) {
        Quad(a, b, c, d, {0, 0}, {0, 0}, sucker ? undersideColor : color);
      } else {
        Quad(d, c, b, a, {0, 0}, {0, 0}, sucker ? undersideColor : color);
      }
    }
  }
  // The tip.
  const Vector3 tip = path[n - 1];
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const Vector3 &a = rings[n - 1][static_cast<size_t>(i)], &b = rings[n - 1][static_cast<size_t>(j)];
    // The last segment's direction decides the winding here, since the cap has to face away from
    // the tube. The first ring gets no such cap.
    const Vector3 out = glm::normalize(tip - path[n - 2]);
    if (glm::dot(glm::cross(a - tip, b - tip), out) >= 0) {
      Triangle(tip, a, b, {0, 0}, color);
    } else {
      Triangle(tip, b, a, {0, 0}, color);
    }
  }
}

// Leaves the builder's arrays as they are, so it can be called again, or after more shapes have
// been added.
std::shared_ptr<engine::Mesh> MeshBuilder::Build(const std::string& name) const {
  auto mesh = std::make_shared<engine::Mesh>(name);
  mesh->SetVertices(positions_);
  mesh->SetNormals(normals_);
  mesh->SetUV(uv_);
  mesh->SetColors(colors_);
  mesh->SetTriangles(triangles_);
  return mesh;
}

}  // namespace content
