#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// The root of a zone of the level; names the zone's checkpoint, its golden building.
class Zone : public engine::Component {
 public:
  engine::Ref<engine::Transform> goldenBuilding;

  // Fails at first use when the zone template set none.
  engine::Transform* GetGoldenBuilding() const { return &*goldenBuilding; }
};
