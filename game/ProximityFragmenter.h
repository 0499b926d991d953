#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Travels 3 units behind the wave and prepares fragmentation for the destroyables, obstacles and
// land (WorldLayers::IsWorldObject) that enter its trigger volume, so no object pays its preparation before
// the wave is near. The volume's shape is set in the scene; it carries a kinematic body (added at
// creation when the scene gave none) so that it meets the static world. A wave grown by upgrades
// gets fewer pieces from each object, as many as its size takes from the new player's wave: to
// it they would be specks, and every piece is a body to simulate.
class ProximityFragmenter : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerTransform;  // the wave's, one frame after creation

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static constexpr float kNewWaveSize = 100;  // PlayerController::maxSize without upgrades
  // The share of each object's pieces that the current wave's size gives (1 for a new player's wave).
  static float PieceShare();

 private:
  engine::Coroutine FindPlayerOneFrameLater();
};
