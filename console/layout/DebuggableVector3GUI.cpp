/*
 * Subscribes each of the three fields that is set to the change handler of its own component, then
 * runs the shared Awake.
 */
#include "console/layout/DebuggableVector3GUI.h"

void DebuggableVector3GUI::Awake() {
  if (engine::InputField* f = inputFieldX.Get()) f->onValueChanged.AddListener(this, &DebuggableVector3GUI::OnXChanged);
  if (engine::InputField* f = inputFieldY.Get()) f->onValueChanged.AddListener(this, &DebuggableVector3GUI::OnYChanged);
  if (engine::InputField* f = inputFieldZ.Get()) f->onValueChanged.AddListener(this, &DebuggableVector3GUI::OnZChanged);
  DebuggableVectorGUI::Awake();
}
