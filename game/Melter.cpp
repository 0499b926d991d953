#include "game/Melter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Melter::Start() {
  meshFilter_ = GetComponent<engine::MeshFilter>();
  meshFilter_->GetMesh();  // this object's own copy: the fade must not reach other users of the mesh
  mesh_ = meshFilter_->GetSharedMesh();
  mesh_->SetColors(std::vector<engine::Color>(mesh_->VertexCount(), engine::Color::White()));
  UpdateColor();
}

void Melter::Update() { UpdateColor(); }

void Melter::UpdateColor() {
  // A renderer destroyed meanwhile (its object torn down with the level) has nothing to fade.
  if (!meshFilter_ || !mesh_) return;
  const float dt = engine::Time::DeltaTime();
  const engine::Vector3 heat = heatPoint->GetPosition();
  const engine::Transform& own = transform();
  const auto& vertices = mesh_->Vertices();
  auto& colors = mesh_->EditColors();
  colors.resize(vertices.size(), engine::Color::White());
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The heat point is a world position, so the vertex is compared in world space too.
    const float d = glm::distance(heat, own.TransformPoint(vertices[i]));
    // In double, and with d capped, e^d stays finite far from the heat point, so a paused frame
    // (dt 0) never computes 0 x infinity.
    const double h = Remap(std::exp(static_cast<double>(std::min(d, 700.0f))), 0, 3, 0, 1);
    const float old = colors[i].a;
    float alpha = std::clamp(static_cast<float>(old - (1.0 - h) * dt), 0.0f, 1.0f);
    if (!restoreColor) alpha = std::min(old, alpha);
    colors[i].a = alpha;
  }
  mesh_->MarkChanged();
}
