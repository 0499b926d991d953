/*
 * Ties the x and y fields to components 0 and 1 of the shared vector code, which does the editing
 * and reaches the fields through Field.
 */
#pragma once

#include "console/layout/DebuggableVectorGUI.h"
#include "engine/core/Types.h"

// A 2D vector item as two decimal fields.
class DebuggableVector2GUI : public DebuggableVectorGUI<engine::Vector2, 2> {
 public:
  engine::Ref<engine::InputField> inputFieldX;
  engine::Ref<engine::InputField> inputFieldY;

  void Awake() override;

  void OnXChanged(const std::string& text) { OnComponentChange(0, text); }
  void OnYChanged(const std::string& text) { OnComponentChange(1, text); }
  void OnXDragged(float delta) { OnComponentDragged(0, delta); }
  void OnYDragged(float delta) { OnComponentDragged(1, delta); }

 protected:
  // Any index other than 0 gives y.
  engine::InputField* Field(int i) const override { return (i == 0 ? inputFieldX : inputFieldY).Get(); }
};
