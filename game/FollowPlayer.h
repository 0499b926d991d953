#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Moves its object along with the wave's z once the level has started, keeping its own x and y.
class FollowPlayer : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerTransform;

  void Update() override;
  // Level-start handler.
  void OnGameStarting();
};
