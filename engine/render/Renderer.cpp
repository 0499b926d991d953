#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LiveList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
detail::LiveList<Renderer>& Renderers() {
  static detail::LiveList<Renderer> list;
  return list;
}
}  // namespace

// Shares the material but not its ownership, so GetMaterial on the copy makes a new one even if
// the original had its own. List index, stamp and bounds cache start fresh, since they belong to
// the other object.
Renderer::Renderer(const Renderer& other) : Component(other), material_(other.material_) {}

Renderer::~Renderer() = default;

const std::shared_ptr<Material>& Renderer::GetMaterial() {
  if (!ownsInstance_) {
    if (material_ && spareInstance_) {
      spareInstance_->CopyFrom(*material_);
      material_ = std::move(spareInstance_);
    } else {
      material_ = material_ ? std::make_shared<Material>(*material_) : Material::Create("Lit");
    }
    ownsInstance_ = true;
  }
  return material_;
}

void Renderer::KeepInstance() {
  // Only a copy no one else holds may be refilled later.
  if (ownsInstance_ && material_.use_count() == 1) spareInstance_ = std::move(material_);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  spareInstance_ = nullptr;
  material_ = std::move(material);
  ownsInstance_ = material_ != nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  KeepInstance();
  material_ = std::move(material);
  ownsInstance_ = false;
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  // Has to come before the comparison, as it may run the tests that set visibleStamp_.
  RenderSystem::NoteVisibilityRead();
  return visibleStamp_ != 0 && visibleStamp_ == RenderSystem::LastRenderStamp();
}

Bounds Renderer::GetBounds() const {
  // DrawnMesh is not const because it may refresh a cached filter or morph.
  const Mesh* mesh = const_cast<Renderer*>(this)->DrawnMesh();
  if (!mesh) return Bounds(transform().GetPosition(), Vector3(0));
  return BoundsOf(*mesh);
}

Bounds Renderer::BoundsOf(const Mesh& mesh) const {
  const uint64_t tv = transform().GetChangeVersion();
  // A different mesh, an edited mesh or a moved transform each make the cached box stale.
  if (&mesh != boundsMesh_ || mesh.Version() != boundsMeshVersion_ || tv != boundsTransformVersion_) {
    worldBounds_ = mesh.GetBounds().Transformed(transform().LocalToWorldMatrix());
    boundsMesh_ = &mesh;
    boundsMeshVersion_ = mesh.Version();
    boundsTransformVersion_ = tv;
  }
  return worldBounds_;
}

void Renderer::OnEnable() { Renderers().Add(this, listIndex_); }
void Renderer::OnDisable() {
  Renderers().Remove(listIndex_, [](Renderer* r) -> int& { return r->listIndex_; });
}

const std::vector<Renderer*>& Renderer::AllRenderers() { return Renderers().Items(); }

const Mesh* MeshRenderer::DrawnMesh() {
  MeshFilter* filter = filter_.Get();
  // Looks the filter up again when it is gone or sits on another object. While there is none, each
  // call repeats the lookup.
  if (!filter || &filter->gameObject() != &gameObject()) {
    filter = GetComponent<MeshFilter>();
    filter_ = Ref<MeshFilter>(filter);
  }
  return filter ? filter->GetSharedMesh().get() : nullptr;
}

// The morphed copy is not shared; dirty_ starts true, so the new renderer builds its own on first
// use.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : Renderer(other), mesh_(other.mesh_), weights_(other.weights_) {}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  weights_.assign(mesh_ ? static_cast<size_t>(mesh_->BlendShapeCount()) : 0, 0.0f);
  dirty_ = true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // The mesh may have gained blend shapes since it was set; new weights start at 0.
  if (mesh_ && weights_.size() < static_cast<size_t>(mesh_->BlendShapeCount())) {
    weights_.resize(static_cast<size_t>(mesh_->BlendShapeCount()), 0.0f);
  }
  if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return;
  // Setting the same weight again causes no new morph.
  if (weights_[static_cast<size_t>(index)] == weight) return;
  weights_[static_cast<size_t>(index)] = weight;
  dirty_ = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

const Mesh* SkinnedMeshRenderer::UpdateMorph() {
  if (!mesh_) return nullptr;
  if (!morphed_) morphed_ = std::make_unique<Mesh>(mesh_->name + " (Morphed)");
  if (!dirty_ && morphedFrom_ == mesh_->Version()) return morphed_.get();
  const Mesh& src = *mesh_;
  // Same-size assignments reuse the morph's storage: no allocation once running.
  std::vector<Vector3>& v = morphed_->EditVertices();
  std::vector<Vector3>& n = morphed_->EditNormals();
  // Starts from the source each time, so that deltas do not pile up on the previous morph.
  v = src.Vertices();
  n = src.Normals();
  if (morphedFrom_ != src.Version()) {
    morphed_->SetColors(src.Colors());
    morphed_->SetUV(src.UV());
    morphed_->SetTriangles(src.Triangles());
  }
  bool normalsMoved = false;
  const auto& shapes = src.BlendShapes();
  for (size_t s = 0; s < shapes.size() && s < weights_.size(); ++s) {
    // A weight of 50 gives 0.5, so a delta of 0.2 moves the vertex by 0.1.
    const float w = weights_[s] / 100.0f;
    if (w == 0.0f) continue;
    const BlendShape& shape = shapes[s];
    for (size_t i = 0; i < v.size() && i < shape.deltaVertices.size(); ++i) v[i] += shape.deltaVertices[i] * w;
    for (size_t i = 0; i < n.size() && i < shape.deltaNormals.size(); ++i) {
      n[i] += shape.deltaNormals[i] * w;
      normalsMoved = true;
    }
  }
  if (normalsMoved) {
    for (Vector3& normal : n) {
      const float len = glm::length(normal);
      // Adding deltas changes the length, so normals are brought back to unit length; one that has
      // nearly cancelled out is left as it is to avoid dividing by zero.
      if (len > 1e-12f) normal /= len;
    }
  }
  morphed_->MarkChanged();
  morphedFrom_ = src.Version();
  dirty_ = false;
  return morphed_.get();
}

const Mesh* SkinnedMeshRenderer::DrawnMesh() { return UpdateMorph(); }

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) {
  // Updates the morph first, so baking works even if the renderer has not been drawn. Without a
  // source mesh the target ends up empty.
  const Mesh* current = UpdateMorph();
  if (!current) {
    mesh.Clear();
    return;
  }
  mesh.Clear();
  // Copied into the target's own arrays: baking again into the same mesh (the wave's collider
  // refresh) takes no new memory.
  mesh.EditVertices() = current->Vertices();
  mesh.EditNormals() = current->Normals();
  mesh.EditColors() = current->Colors();
  mesh.EditUV() = current->UV();
  mesh.EditTriangles() = current->Triangles();
  mesh.MarkChanged();
}

}  // namespace engine
