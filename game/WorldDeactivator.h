#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

// Travels 100 units behind the wave and switches off every world object (destroyables,
// obstacles, land) its trigger volume touches, so the world behind the wave costs nothing. The
// volume is the scene's; a kinematic body is added when the object has none, since a moving
// trigger must carry one to meet static colliders.
class WorldDeactivator : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerControllerTransform;

  static constexpr float kDistanceBehind = 100;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Coroutine CachePlayerOneFrameLater();
};
