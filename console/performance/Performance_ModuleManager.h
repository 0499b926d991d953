#pragma once

#include <vector>

#include "console/performance/Performance_Interfaces.h"
#include "console/performance/Performance_ModuleSettings.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class Performance_Graph;

// What the three module managers share: placement in the overlay's corner, the display state with
// its previous state, and pushing the manager's settings to the module's components.
class Performance_ModuleManager : public engine::Component, public IMovable, public IModifiableState {
 public:
  using ModuleState = Performance_ModuleState;
  using ModulePosition = Performance_ModulePosition;

  // Authored.
  engine::Ref<engine::GameObject> m_graphGameObject;
  std::vector<engine::Ref<engine::Image>> m_backgroundImages;

  void SetPosition(ModulePosition newModulePosition) override;
  void SetState(ModuleState newState, bool silentUpdate) override;
  void RestorePreviousState();
  // The configured state arriving from the manager: shown at once, or, while the whole overlay is
  // hidden, kept as the state to come back to.
  void ApplyConfiguredState(ModuleState state);
  void UpdateParameters();
  void RefreshParameters();
  void SetGraphActive(bool active);
  void Init();

  ModuleState CurrentState() const { return m_currentModuleState; }
  ModuleState PreviousState() const { return m_previousModuleState; }
  engine::RectTransform* Rect() const { return m_rectTransform.Get(); }
  // The overlay's settings as this module reads them (null until the module found its overlay).
  const Performance_ModuleSettings* Settings() const;

  void Awake() override { Init(); }
  void Start() override { UpdateParameters(); }
  bool WantsFrameHooks() const override { return false; }

 protected:
  // The settings of this module as the manager holds them.
  virtual ModuleState ConfiguredState() const = 0;
  virtual Performance_Graph* Graph() const = 0;
  // Pushes the module's own settings to its graph, monitor and text (step 2 of UpdateParameters).
  virtual void PushParameters() = 0;
  // BASIC differs between modules: the FPS module hides its non-basic texts.
  virtual void ApplyBasic();
  virtual void AfterSetPosition() {}
  virtual void FindComponents() = 0;

  void ShowBackground(int position);
  void ApplyParameters();

  // The overlay's settings, held through the component that carries them.
  engine::Ref<engine::Component> m_settingsOwner;
  engine::Ref<engine::RectTransform> m_rectTransform;
  std::vector<engine::Ref<engine::GameObject>> m_childrenGameObjects;
  ModuleState m_previousModuleState = ModuleState::FULL;
  ModuleState m_currentModuleState = ModuleState::FULL;
  bool m_componentsFound = false;
};
