/*
 * Holds what item widgets share: the item's identity, its label, the read-only look and the lookup
 * of the object it acts on. Each setter stores its part and calls the virtual RefreshUI, so
 * derived widgets update too. The target is searched for on demand and kept until the item changes
 * or the object is gone.
 */
#include "console/layout/DebuggableItemBaseGUI.h"

#include "console/core/DebugConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

std::string DebuggableItemBaseGUI::NicifyVariableName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 8);
  for (size_t i = 0; i < name.size(); ++i) {
    // A space goes before a capital that follows anything but a capital: "maxFPS" becomes "max
    // FPS", while "HTTPServer" stays whole. Only A to Z count as capitals.
    if (i > 0 && IsUpper(name[i]) && !IsUpper(name[i - 1])) out += ' ';
    out += name[i];
  }
  return out;
}

void DebuggableItemBaseGUI::SetGroup(std::string_view group) {
  groupName.assign(group);
  // The cached target was found for the old item and may be of the wrong type for the new one.
  selectedObject_ = nullptr;
  RefreshUI();
}

void DebuggableItemBaseGUI::SetProperty(std::string_view property) {
  propertyName.assign(property);
  selectedObject_ = nullptr;
  RefreshUI();
}

void DebuggableItemBaseGUI::SetIsReadOnly(bool readOnly) {
  isReadOnly = readOnly;
  RefreshUI();
}

engine::RectTransform* DebuggableItemBaseGUI::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(&transform());
}

engine::Object* DebuggableItemBaseGUI::SelectedObject() {
  // A destroyed target reads as null here, so the next call searches the scene again. A search
  // that finds nothing is not remembered and is repeated on each call.
  if (engine::Object* cached = selectedObject_.Get()) return cached;
  const PropertyMeta* meta = DebugConsole::Find(groupName, propertyName);
  if (!meta) return nullptr;
  // Only engine objects live in the scene. The marks allow instance members on engine objects
  // alone, so an instance item's target type is one; a static item needs no target.
  if (meta->isStatic) return nullptr;
  if (engine::Component* found = engine::FindFirstObjectOfType(meta->targetType)) {
    selectedObject_ = engine::Ref<engine::Object>(found);
  }
  return selectedObject_.Get();
}

void DebuggableItemBaseGUI::OnEnable() {
  engine::CanvasGroup* blocker = inputBlocker_.Get();
  // An existing group is reused, so enabling the widget again does not add a second one.
  if (!blocker) blocker = GetComponent<engine::CanvasGroup>();
  if (!blocker) blocker = gameObject().AddComponent<engine::CanvasGroup>();
  inputBlocker_ = blocker;
  // A read-only flag set before the blocker existed could not reach it, so it is applied now.
  RefreshUI();
}

void DebuggableItemBaseGUI::RefreshUI() {
  if (engine::Text* t = label.Get()) t->SetText(NicifyVariableName(propertyName));
  if (engine::CanvasGroup* blocker = inputBlocker_.Get()) {
    blocker->blocksRaycasts = !isReadOnly;
    blocker->alpha = isReadOnly ? kReadOnlyAlpha : 1.0f;  // shown dimmed: it cannot be operated
  }
}
