#pragma once

#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

class DebuggableGroupGUI;
class DebuggableItemBaseGUI;

// The property panel: every registered item under a header per group, each with the widget made
// for exactly its type.
//
// When created it indexes its widget templates by data type (two for one type is an error), runs
// the scan and then listens to the registry, so the scan itself causes no rebuild. It builds the
// list on its first frame; every later registration marks it for a rebuild at its next late
// update, so a burst of registrations in one frame rebuilds once. An item of a type without a
// widget is left out with a warning; the rest of its group still shows.
class DebugPanelWindow : public engine::Component {
 public:
  std::vector<engine::Ref<DebuggableItemBaseGUI>> debuggableItemBaseGUI;  // widget templates
  engine::Ref<engine::RectTransform> contentRoot;
  engine::Ref<DebuggableGroupGUI> debuggableGroupGUI;  // group block template

  // Rebuilds the whole list now.
  void RefreshUI();
  // A widget for exactly dataType, set to the item, or null when no template edits that type.
  DebuggableItemBaseGUI* InstantiateUI(std::type_index dataType, std::string_view group, std::string_view property,
                                       bool isReadOnly);

  // Whether a registry change waits for the next late update.
  bool IsRebuildPending() const { return rebuildPending_; }
  int RebuildCount() const { return rebuilds_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnDebugItemChanged();

  std::unordered_map<std::type_index, engine::Ref<DebuggableItemBaseGUI>> _debuggableUIToType;
  bool subscribed_ = false;
  bool rebuildPending_ = false;
  int rebuilds_ = 0;
};
