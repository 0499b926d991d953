#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace engine {
class BoxCollider;
}

// Travels 3 units behind the wave and prepares fragmentation for the destroyables, obstacles and
// land (WorldLayers::IsWorldObject) that enter its trigger volume, so no object pays its preparation before
// the wave is near. The volume's shape is set in the scene; it carries a kinematic body (added at
// creation when the scene gave none) so that it meets the static world. A wave grown by upgrades
// gets fewer pieces from each object, as many as its size takes from the new player's wave: to
// it they would be specks, and every piece is a body to simulate. For the same reason fewer pieces
// fly at once beside a grown wave (the fragmenter sets the limit as it follows the wave).
class ProximityFragmenter : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerTransform;  // the wave's, one frame after creation

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Makes the volume a box of `size` around `center` (in the object's space): the object's own
  // BoxCollider takes that shape for one physics step, for what the box holds when it is set. As
  // it follows the wave, objects come into it only through its front and its sides (nothing in
  // the city outruns the wave), so from then on slabs of kSlabDepth along those faces look for
  // them, and what the box has swallowed costs no pair each step while it passes through.
  void SetVolume(const engine::Vector3& size, const engine::Vector3& center);
  // Deeper than the volume moves in a physics step, so an object reached between two steps is
  // touched by a slab at the step the whole box would touch it.
  static constexpr float kSlabDepth = 6;

  static constexpr float kNewWaveSize = 100;  // PlayerController::maxSize without upgrades
  // The share of each object's pieces that the current wave's size gives (1 for a new player's wave).
  static float PieceShare();
  // How many pieces may fly at once beside the current wave: FracturePiece::kMostFlying for a new
  // player's wave, falling with the square root of the piece share (a wave ten times the size keeps
  // about a third as many, 13 of the 40), never below kFewestFlying. A wave grown that far breaks
  // a building or more a frame, so the limit decides how long pieces fly: the oldest go first, and
  // they are the ones the wave has left behind.
  static size_t MostFlyingPieces();
  static constexpr size_t kFewestFlying = 8;

 private:
  engine::Coroutine FindPlayerOneFrameLater();

  engine::Ref<engine::BoxCollider> whole_;
  engine::Ref<engine::BoxCollider> front_, left_, right_;
  int wholeSteps_ = 0;  // physics steps the whole box still looks
};
