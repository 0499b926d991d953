#include "engine/render/Primitives.h"

namespace engine {
namespace {
// Appends a face from its centre, outward normal and half-size edges; `right` and `up` are as seen
// from outside, which winds the two triangles clockwise from the front.
void AddFace(Mesh& mesh, const Vector3& center, const Vector3& normal, const Vector3& right, const Vector3& up) {
  auto& v = mesh.EditVertices();
  auto& n = mesh.EditNormals();
  const auto base = static_cast<uint32_t>(v.size());
  v.push_back(center - right - up);
  v.push_back(center - right + up);
  v.push_back(center + right + up);
  v.push_back(center + right - up);
  for (int i = 0; i < 4; ++i) n.push_back(normal);
  std::vector<Vector2> uv = mesh.UV();
  uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh.SetUV(std::move(uv));
  std::vector<uint32_t> tris = mesh.Triangles();
  tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  mesh.SetTriangles(std::move(tris));
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Vector3& size) {
  auto mesh = std::make_shared<Mesh>("Box");
  const Vector3 h = size * 0.5f;
  // Seen from outside each face, right then up turns clockwise: bottom-left, top-left, top-right.
  AddFace(*mesh, {0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});   // front (-z)
  AddFace(*mesh, {0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});    // back (+z)
  AddFace(*mesh, {-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});  // left
  AddFace(*mesh, {h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});     // right
  AddFace(*mesh, {0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});     // top
  AddFace(*mesh, {0, -h.y, 0}, {0, -1, 0}, {h.x, 0, 0}, {0, 0, -h.z});  // bottom
  mesh->MarkChanged();
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth) {
  auto mesh = std::make_shared<Mesh>("Plane");
  AddFace(*mesh, {0, 0, 0}, {0, 1, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f});
  mesh->MarkChanged();
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
  auto mesh = std::make_shared<Mesh>("Quad");
  AddFace(*mesh, {0, 0, 0}, {0, 0, -1}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0});
  mesh->MarkChanged();
  return mesh;
}

}  // namespace engine
