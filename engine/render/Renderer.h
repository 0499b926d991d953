#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

// Something drawn with one material. GetMaterial() gives the renderer its own copy of the material
// on first access (other renderers keep theirs); GetSharedMaterial() is the one it draws with.
// isVisible() tells whether the current camera drew it in the last rendered frame: a frustum test
// against its world bounds, made the same way by the null backend.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);
  ~Renderer() override;
  bool WantsFrameHooks() const override { return false; }

  const std::shared_ptr<Material>& GetMaterial();
  const std::shared_ptr<Material>& GetSharedMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material);        // becomes this renderer's own
  void SetSharedMaterial(std::shared_ptr<Material> material);  // shared; GetMaterial copies it

  bool isVisible() const;
  Bounds GetBounds() const;  // world space; empty without a mesh

  // The mesh to draw this frame (null: nothing to draw).
  virtual const Mesh* DrawnMesh() = 0;

  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<Renderer*>& AllRenderers();  // live renderers

 private:
  friend class RenderSystem;
  // GetBounds for the mesh DrawnMesh just gave (the cull asks for both, once each per renderer).
  Bounds BoundsOf(const Mesh& mesh) const;
  std::shared_ptr<Material> material_;
  bool ownsInstance_ = false;
  // The renderer's last own copy, kept when it went back to a shared material and nothing else held
  // the copy: the next GetMaterial refills it (a pooled piece fades with each launch).
  std::shared_ptr<Material> spareInstance_;
  void KeepInstance();
  int listIndex_ = -1;
  uint64_t visibleStamp_ = 0;  // render stamp of the last frame that drew it
  // World bounds cache.
  mutable uint64_t boundsTransformVersion_ = 0, boundsMeshVersion_ = 0;
  mutable const Mesh* boundsMesh_ = nullptr;
  mutable Bounds worldBounds_;
};

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other) : Renderer(other) {}
  const Mesh* DrawnMesh() override;

 private:
  Ref<MeshFilter> filter_;
};

// Draws its own mesh with blend shapes applied. A weight change morphs the vertices on the CPU once;
// the morphed copy is drawn until the next change.
class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

  const std::shared_ptr<Mesh>& GetSharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  // Weights run from 0 to 100; out-of-range indices are ignored.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;

  // Copies the mesh as currently deformed into mesh (no blend shapes of its own).
  void BakeMesh(Mesh& mesh);

  const Mesh* DrawnMesh() override;

 private:
  const Mesh* UpdateMorph();
  std::shared_ptr<Mesh> mesh_;
  std::vector<float> weights_;
  std::unique_ptr<Mesh> morphed_;
  uint64_t morphedFrom_ = 0;  // source mesh version the morph was made from
  bool dirty_ = true;
};

}  // namespace engine
