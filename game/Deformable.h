#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/MeshFilter.h"

// A mesh dented by the wave: while the wave's body (layer 7) touches it, every vertex above the
// object's local y = 0 that lies inside the wave's contact box is flattened to y = -1.
class Deformable : public engine::Component {
 public:
  static constexpr int kWaveLayer = 7;

  engine::Ref<engine::MeshFilter> meshFilter;
  std::shared_ptr<engine::Mesh> mesh;          // the filter's own instance
  std::vector<engine::Vector3> vertices;       // as the mesh was at the first frame
  std::vector<engine::Vector3> modifiedVerts;  // with the dents so far

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  void DeformMesh();
};
