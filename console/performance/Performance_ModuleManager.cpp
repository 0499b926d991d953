#include "console/performance/Performance_ModuleManager.h"

#include <cmath>

#include "console/performance/Performance_ExtensionMethods.h"
#include "console/performance/Performance_Graph.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

const Performance_ModuleSettings* Performance_ModuleManager::Settings() const {
  return dynamic_cast<const Performance_ModuleSettings*>(m_settingsOwner.Get());
}

void Performance_ModuleManager::Init() {
  if (!m_settingsOwner) {
    if (Performance_ModuleSettings* settings = Performance_ModuleSettings::FindFor(*this)) {
      m_settingsOwner = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(settings));
    }
  }
  if (!m_rectTransform) m_rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
  if (!m_componentsFound) {
    FindComponents();
    m_componentsFound = true;
    m_childrenGameObjects.clear();
    for (engine::Transform* child : transform().Children()) m_childrenGameObjects.emplace_back(&child->gameObject());
  }
}

void Performance_ModuleManager::SetPosition(ModulePosition newModulePosition) {
  Init();
  engine::RectTransform* rect = m_rectTransform.Get();
  if (!rect) return;
  // Only the size of the offset is kept; the corner supplies the signs. A module at (-10, -20) in
  // the top right moves to (10, 20) in the bottom left, with the same margins. It is read before
  // the hook runs, so a corner move overwrites an offset the hook sets.
  const Vector2 offset = rect->GetAnchoredPosition();
  const float x = std::fabs(offset.x), y = std::fabs(offset.y);
  AfterSetPosition();
  Vector2 anchor, at;
  switch (newModulePosition) {
    case ModulePosition::TOP_RIGHT:
      anchor = {1, 1};
      at = {-x, -y};
      break;
    case ModulePosition::TOP_LEFT:
      anchor = {0, 1};
      at = {x, -y};
      break;
    case ModulePosition::BOTTOM_RIGHT:
      anchor = {1, 0};
      at = {-x, y};
      break;
    case ModulePosition::BOTTOM_LEFT:
      anchor = {0, 0};
      at = {x, y};
      break;
    default:  // FREE, or a value outside the enumeration: stays where it is
      return;
  }
  rect->SetAnchors(anchor, anchor);
  rect->SetAnchoredPosition(at);
}

void Performance_ModuleManager::ShowBackground(int position) {
  const Performance_ModuleSettings* manager = Settings();
  if (manager && !manager->Background()) {
    Performance_ExtensionMethods::SetAllActive(m_backgroundImages, false);
  } else {
    Performance_ExtensionMethods::SetOneActive(m_backgroundImages, position);
  }
}

void Performance_ModuleManager::ApplyBasic() { ShowBackground(1); }

void Performance_ModuleManager::SetState(ModuleState newState, bool silentUpdate) {
  Init();
  // Must come before the current state is overwritten. Setting the same state twice without
  // silentUpdate makes previous and current equal.
  if (!silentUpdate) m_previousModuleState = m_currentModuleState;
  m_currentModuleState = newState;
  GameObject& module = gameObject();
  switch (newState) {
    case ModuleState::FULL:
      module.SetActive(true);
      Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, true);
      // Comes after the children are switched on, here and in the cases below: if the graph's
      // object is one of them, TEXT and BASIC must be able to hide it again.
      SetGraphActive(true);
      ShowBackground(0);
      break;
    case ModuleState::TEXT:
      module.SetActive(true);
      Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, true);
      SetGraphActive(false);
      ShowBackground(1);
      break;
    case ModuleState::BASIC:
      module.SetActive(true);
      Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, true);
      SetGraphActive(false);
      ApplyBasic();
      break;
    case ModuleState::BACKGROUND:
      module.SetActive(true);
      Performance_ExtensionMethods::SetAllActive(m_childrenGameObjects, false);
      SetGraphActive(false);
      break;
    case ModuleState::OFF:
      module.SetActive(false);
      break;
  }
}

void Performance_ModuleManager::SetGraphActive(bool active) {
  if (Performance_Graph* graph = Graph()) graph->SetEnabled(active);
  if (GameObject* object = m_graphGameObject.Get()) object->SetActive(active);
}

// The state being left becomes the previous one, so repeated calls alternate: from OFF with FULL
// remembered, the first call shows FULL and the second returns to OFF.
void Performance_ModuleManager::RestorePreviousState() { SetState(m_previousModuleState, false); }

void Performance_ModuleManager::ApplyParameters() {
  if (const Performance_ModuleSettings* manager = Settings()) {
    for (Ref<engine::Image>& i : m_backgroundImages) {
      if (engine::Image* image = i.Get()) image->color = manager->BackgroundColor();
    }
  }
  PushParameters();
}

void Performance_ModuleManager::UpdateParameters() {
  Init();
  ApplyParameters();
  ApplyConfiguredState(ConfiguredState());
}

void Performance_ModuleManager::ApplyConfiguredState(ModuleState state) {
  Init();
  const Performance_ModuleSettings* manager = Settings();
  if (manager && manager->IsInitialized() && !manager->IsActive()) {
    m_previousModuleState = state;
    m_currentModuleState = ModuleState::OFF;
    gameObject().SetActive(false);
    return;
  }
  SetState(state, false);
}

void Performance_ModuleManager::RefreshParameters() {
  Init();
  ApplyParameters();
  // Silent, so reapplying the current state leaves the remembered one alone.
  SetState(m_currentModuleState, true);
}
