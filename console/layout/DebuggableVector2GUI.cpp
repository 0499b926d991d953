/*
 * Subscribes each field that is set to its component's change handler, then runs the shared Awake.
 */
#include "console/layout/DebuggableVector2GUI.h"

void DebuggableVector2GUI::Awake() {
  if (engine::InputField* f = inputFieldX.Get()) f->onValueChanged.AddListener(this, &DebuggableVector2GUI::OnXChanged);
  if (engine::InputField* f = inputFieldY.Get()) f->onValueChanged.AddListener(this, &DebuggableVector2GUI::OnYChanged);
  DebuggableVectorGUI::Awake();
}
