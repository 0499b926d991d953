/*
 * Runs one collapsible block: the header toggle's notification shows or hides every adopted widget
 * that still exists. The header should be set up before widgets are added, since setting the
 * toggle can raise that same notification.
 */
#include "console/layout/DebuggableGroupGUI.h"

#include "console/layout/FlowLayoutGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

void DebuggableGroupGUI::Awake() {
  rect_ = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&transform()));
  if (engine::Toggle* t = toggle.Get()) t->onValueChanged.AddListener(this, &DebuggableGroupGUI::OnToggleChanged);
}

void DebuggableGroupGUI::SetGroupName(std::string_view name) {
  groupName.assign(name);
  if (engine::Text* t = label.Get()) t->SetText(groupName);
}

void DebuggableGroupGUI::SetUseToggle(bool useToggle) {
  if (engine::Toggle* t = toggle.Get()) {
    // The flag is inverted: false gives a visible header switched on, so the block starts open,
    // and true hides the header and drops its padding.
    t->SetIsOn(!useToggle);
    t->gameObject().SetActive(!useToggle);
  }
  if (FlowLayoutGroup* flow = GetComponent<FlowLayoutGroup>()) flow->padding.top = useToggle ? 0 : kHeaderPadding;
}

void DebuggableGroupGUI::AddElement(engine::RectTransform& element) {
  engine::RectTransform* own = rect_.Get();
  // Covers a block that adopts a widget before its Awake has filled rect_.
  if (!own) own = dynamic_cast<engine::RectTransform*>(&transform());
  element.SetParent(own, true);
  elements.emplace_back(&element);
}

void DebuggableGroupGUI::OnToggleChanged(bool isOn) {
  // A notification raised while the block is inactive or disabled leaves the widgets as they are.
  if (!isActiveAndEnabled()) return;
  for (const engine::Ref<engine::RectTransform>& e : elements) {
    if (engine::RectTransform* r = e.Get()) r->gameObject().SetActive(isOn);
  }
}
