#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/MeshFilter.h"

// A mesh whose vertices fade out near a heat point: vertex alpha falls at up to 2/3 per second
// right at the point and not at all from ln 3 (about 1.1 units) away. Without restoreColor a faded
// vertex stays faded; with it, vertices beyond that distance become opaque again.
class Melter : public engine::Component {
 public:
  engine::Ref<engine::Transform> heatPoint;
  bool restoreColor = false;

  void Start() override;
  void Update() override;

  void UpdateColor();

  // The linear map of val from low1..high1 onto low2..high2.
  static double Remap(double val, double low1, double high1, double low2, double high2) {
    return (val - low1) * (high2 - low2) / (high1 - low1) + low2;
  }

 private:
  engine::Ref<engine::MeshFilter> meshFilter_;
  std::shared_ptr<engine::Mesh> mesh_;  // the filter's own instance
};
