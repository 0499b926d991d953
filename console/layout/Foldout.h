#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
class Transform;
}  // namespace engine

// The arrow of a group header: pointing down while the group is open, right while it is closed.
class Foldout : public engine::Component {
 public:
  engine::Ref<engine::Transform> foldoutImage;

  void Awake() override;
  void OnEnable() override;
  bool WantsFrameHooks() const override { return false; }

 private:
  void OnToggle(bool isOn);
  engine::Ref<engine::Toggle> toggle_;
};
