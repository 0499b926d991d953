/*
 * Builds the property panel from the registry's groups. A rebuild hides and destroys the old
 * content, then walks the groups, makes one block for each and fills it with widgets cloned from
 * the template indexed under the item's type. Registry changes only set a flag, which LateUpdate
 * turns into a single rebuild. The template index is filled in Awake and must be ready before the
 * first RefreshUI, or no item would find its widget.
 */
#include "console/layout/DebugPanelWindow.h"

#include <stdexcept>
#include <string>

#include "console/core/DebugConsole.h"
#include "console/core/ReflectionCore.h"
#include "console/layout/DebuggableGroupGUI.h"
#include "console/layout/DebuggableItemBaseGUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "engine/ui/RectTransform.h"

namespace {
std::string UnsupportedWarning(std::type_index type, std::string_view property) {
  std::string text = "Unsupported debug item type ";
  text += engine::TypeName(type);
  text += " for field \"";
  text += property;
  text += "\". Skipping.";
  return text;
}
}  // namespace

void DebugPanelWindow::Awake() {
  for (const engine::Ref<DebuggableItemBaseGUI>& t : debuggableItemBaseGUI) {
    DebuggableItemBaseGUI* widget = t.Get();
    if (!widget) continue;
    // emplace leaves an existing entry alone and reports false, which is how a second template for
    // the same type is noticed.
    if (!_debuggableUIToType.emplace(widget->DataType(), t).second) {
      throw std::invalid_argument("The property panel has two widget templates for the type " +
                                  engine::TypeName(widget->DataType()));
    }
  }
  ReflectionCore::LoadDebuggableData();
  subscribed_ = DebugConsole::OnDebugItemChanged.Subscribe({this, &DebugPanelWindow::OnDebugItemChanged});
}

void DebugPanelWindow::OnDestroy() {
  // The flag is set only once Awake has reached its end, so a window whose Awake threw has nothing
  // to unsubscribe.
  if (subscribed_) DebugConsole::OnDebugItemChanged.Unsubscribe({this, &DebugPanelWindow::OnDebugItemChanged});
  subscribed_ = false;
}

void DebugPanelWindow::Start() { RefreshUI(); }

void DebugPanelWindow::OnDebugItemChanged() { rebuildPending_ = true; }

void DebugPanelWindow::LateUpdate() {
  if (rebuildPending_) RefreshUI();
}

void DebugPanelWindow::RefreshUI() {
  // Cleared before the work starts, so a registration that arrives during the rebuild sets it
  // again and gets a rebuild of its own.
  rebuildPending_ = false;
  engine::RectTransform* root = contentRoot.Get();
  if (!root) return;
  ++rebuilds_;
  // The old blocks go at the end of the frame; hidden now, they are not drawn beside the new ones.
  for (engine::Transform* child : std::vector<engine::Transform*>(root->Children())) {
    child->gameObject().SetActive(false);
    engine::Destroy(&child->gameObject());
  }
  DebuggableGroupGUI* groupTemplate = debuggableGroupGUI.Get();
  for (const auto& [groupName, items] : DebugConsole::Groups()) {
    DebuggableGroupGUI* block = nullptr;
    if (groupTemplate) {
      block = engine::Instantiate(*groupTemplate, root, true);
      block->transform().SetLocalScale({1, 1, 1});
      // The argument is true for a block without a header, so the group "" passes true. This comes
      // before any AddElement because changing the toggle can show or hide the elements already
      // adopted.
      block->SetUseToggle(groupName.empty());
      block->SetGroupName(groupName);
    }
    for (const auto& [itemName, meta] : items) {
      DebuggableItemBaseGUI* widget = InstantiateUI(meta.propertyType, groupName, itemName, meta.IsReadOnly());
      if (!widget) {
        engine::Log::Warning(UnsupportedWarning(meta.propertyType, meta.propertyName));
        continue;
      }
      // Without a block template the widgets stay directly under the content root, where
      // InstantiateUI put them.
      if (block) {
        if (engine::RectTransform* r = widget->rectTransform()) block->AddElement(*r);
      }
    }
  }
}

DebuggableItemBaseGUI* DebugPanelWindow::InstantiateUI(std::type_index dataType, std::string_view group,
                                                       std::string_view property, bool isReadOnly) {
  // The lookup is by exact type: an item of a derived or convertible type does not match.
  auto it = _debuggableUIToType.find(dataType);
  if (it == _debuggableUIToType.end()) return nullptr;
  DebuggableItemBaseGUI* source = it->second.Get();
  engine::RectTransform* root = contentRoot.Get();
  if (!source || !root) return nullptr;
  DebuggableItemBaseGUI* widget = engine::Instantiate(*source, root, true);
  widget->transform().SetLocalScale({1, 1, 1});
  widget->SetGroup(group);
  widget->SetProperty(property);
  widget->SetIsReadOnly(isReadOnly);
  return widget;
}
