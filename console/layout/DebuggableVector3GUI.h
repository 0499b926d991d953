/*
 * Ties the x, y and z fields to components 0, 1 and 2 of the shared vector code, which does the
 * editing and reaches the fields through Field.
 */
#pragma once

#include "console/layout/DebuggableVectorGUI.h"
#include "engine/core/Types.h"

// A 3D vector item as three decimal fields.
class DebuggableVector3GUI : public DebuggableVectorGUI<engine::Vector3, 3> {
 public:
  engine::Ref<engine::InputField> inputFieldX;
  engine::Ref<engine::InputField> inputFieldY;
  engine::Ref<engine::InputField> inputFieldZ;

  void Awake() override;

  void OnXChanged(const std::string& text) { OnComponentChange(0, text); }
  void OnYChanged(const std::string& text) { OnComponentChange(1, text); }
  void OnZChanged(const std::string& text) { OnComponentChange(2, text); }
  void OnXDragged(float delta) { OnComponentDragged(0, delta); }
  void OnYDragged(float delta) { OnComponentDragged(1, delta); }
  void OnZDragged(float delta) { OnComponentDragged(2, delta); }

 protected:
  // Any index other than 0 and 1 gives z; an unset field gives null, which the base class skips.
  engine::InputField* Field(int i) const override {
    return (i == 0 ? inputFieldX : i == 1 ? inputFieldY : inputFieldZ).Get();
  }
};
