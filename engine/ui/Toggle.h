#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control. A click flips it; in a group, switching one on first switches the others
// off. Every change, from the user or from code, raises onValueChanged with the new state.
// The graphic (a check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  SceneEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool value);
  // Changes the state without raising onValueChanged.
  void SetIsOnWithoutNotify(bool value);

  ToggleGroup* GetGroup() const;
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The authored starting state (before the object wakes up).
  bool isOnAtStart = false;

  void Awake() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
