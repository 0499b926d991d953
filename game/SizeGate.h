#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class FractureBase;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

// A wall or a bridge across the wave's way that only a wave big enough breaks. While the wave's
// size ratio (rush included) is below `sizeToBreak` the gate cannot break and its guard, an
// obstacle standing in it, hurts the wave; from that size on the guard stands down and the gate
// breaks like any building. The gate shows which: its renderer wears `strongMaterial` while it
// holds and `weakMaterial` once the wave can break it, so a player sees the wall give before
// reaching it.
class SizeGate : public engine::Component {
 public:
  float sizeToBreak = 1.2f;
  engine::Ref<engine::GameObject> guard;
  engine::Ref<engine::FractureBase> fracture;
  engine::Ref<engine::MeshRenderer> looks;
  std::shared_ptr<engine::Material> strongMaterial, weakMaterial;

  void Update() override;
  // Whether the scene's wave is big enough now.
  bool CanBreak() const;

 private:
  int shown_ = -1;  // the state last applied: 0 holds, 1 breaks
};
