#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Tells the player, on the HUD, that progress cannot be saved: `notice` is shown while the
// settings store keeps changes that the file refused (a full disk), and hidden once they are
// written. The component sits on an object that stays active, so it looks every frame.
class SaveFailureNotice : public engine::Component {
 public:
  engine::Ref<engine::GameObject> notice;

  void Update() override;
};
