/*
 * Keeps an on/off state with its check graphic, and lets a group hold its toggles to one at a
 * time. Clicks and code both arrive at Set, which applies the group's rules first, then stores the
 * state, shows it and notifies. Toggles enter the group's list when enabled and leave it when
 * disabled, so the group's searches cover just those registered.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() {
  isOn_ = isOnAtStart;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

ToggleGroup* Toggle::GetGroup() const { return group_.Get(); }

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (value == isOn_) return;
  ToggleGroup* group = group_.Get();
  // While either side is inactive, the group's rules do not apply.
  const bool grouped = group && group->isActiveAndEnabled() && isActiveAndEnabled();
  if (grouped && !value && !group->allowSwitchOff) {
    // The last toggle on in a group that needs one stays on.
    bool othersOn = false;
    for (const Ref<Toggle>& t : group->Toggles()) othersOn |= (t.Get() && t.Get() != this && t->isOn_);
    if (!othersOn) return;
  }
  // The others' callbacks run here, while this toggle still reads as off.
  if (grouped && value) group->NotifyToggleOn(*this);
  isOn_ = value;
  // Keeps a state set before Awake, which would otherwise overwrite it with the authored one.
  isOnAtStart = value;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = Ref<ToggleGroup>(group);
  if (group && isActiveAndEnabled()) group->Register(*this);
  if (group && isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Get()) g->Register(*this);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::OnDestroy() { OnDisable(); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.Get(); toggle && toggle->IsOn()) return toggle;
  }
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  const bool old = allowSwitchOff;
  allowSwitchOff = true;
  // The last toggle on would refuse to go off, so the rule is lifted for the loop. The copy keeps
  // the iteration valid if a callback registers or unregisters toggles.
  const std::vector<Ref<Toggle>> snapshot = toggles_;
  for (const Ref<Toggle>& t : snapshot) {
    if (Toggle* toggle = t.Get()) toggle->SetIsOn(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::Start() {
  // A group that needs one toggle on starts with its first one on when none is.
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.Get()) {
      toggle->SetIsOn(true);
      return;
    }
  }
}

void ToggleGroup::Register(Toggle& toggle) {
  // Also drops references whose toggle is gone; a repeated registration adds nothing.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end())
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  const ObjectId id = toggle.GetId();
  std::erase_if(toggles_, [id](const Ref<Toggle>& t) { return !t || t.GetId() == id; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  const std::vector<Ref<Toggle>> snapshot = toggles_;
  for (const Ref<Toggle>& t : snapshot) {
    Toggle* other = t.Get();
    if (!other || other == &toggle || !other->isOn_) continue;
    // Written directly, because Set would refuse when switching off is not allowed: the incoming
    // toggle is not on yet, so this one still counts as the last.
    other->isOn_ = false;
    other->isOnAtStart = false;
    other->ShowGraphic();
    other->onValueChanged.Invoke(false);
  }
}

}  // namespace engine
