#include "console/layout/Foldout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

void Foldout::Awake() {
  toggle_ = GetComponent<engine::Toggle>();
  if (engine::Toggle* t = toggle_.Get()) t->onValueChanged.AddListener(this, &Foldout::OnToggle);
}

void Foldout::OnEnable() {
  if (engine::Toggle* t = toggle_.Get()) OnToggle(t->IsOn());
}

void Foldout::OnToggle(bool isOn) {
  if (!isActiveAndEnabled()) return;
  // The glyph points down; a quarter turn counter-clockwise on the y-up canvas points it right.
  if (engine::Transform* arrow = foldoutImage.Get()) arrow->SetLocalEulerAngles({0, 0, isOn ? 0.0f : 90.0f});
}
