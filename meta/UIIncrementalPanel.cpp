/*
 * Initializes the records in Awake, ahead of the build that Start schedules; each Refresh then
 * rebuilds the whole list.
 */
#include "meta/UIIncrementalPanel.h"

#include "engine/core/Runtime.h"

void UIIncrementalPanel::Awake() {
  Buttons.clear();
  incrementalParams->Initialize();
}

void UIIncrementalPanel::Start() { StartCoroutine(RefreshNextFrame()); }

engine::Coroutine UIIncrementalPanel::RefreshNextFrame() {
  co_await engine::NextFrame();
  Refresh();
}

void UIIncrementalPanel::Refresh() {
  engine::Transform& parent = *root;
  // A copy, so destroying children cannot disturb the loop.
  const std::vector<engine::Transform*> old = parent.Children();
  for (engine::Transform* child : old) engine::Destroy(&child->gameObject());
  Buttons.clear();
  for (const auto& entry : incrementalParams->IncrementalValues()) {
    IncrementalDataBase* record = entry.Get();
    // Skipped records leave no gap, so an index in Buttons may differ from the record's own.
    if (!record || !record->IsAvailable()) continue;
    UIIncrementalButton* copy = engine::Instantiate(*buttonPrefab, &parent);
    copy->transform().SetPositionAndRotation(engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
    copy->SetIncremental(record);
    Buttons.emplace_back(copy);
  }
  onPanelReady.Invoke();
}
