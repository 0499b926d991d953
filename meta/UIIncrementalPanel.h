#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Transform.h"
#include "meta/IncrementalParams.h"
#include "meta/UIIncrementalButton.h"

// The upgrade panel: one button per available record, in record order, rebuilt on Refresh. The
// records are initialised at creation, so each has its saved step and value before any button
// reads them; the first build waits one frame for the rest of the scene.
class UIIncrementalPanel : public engine::Component {
 public:
  engine::Ref<IncrementalParams> incrementalParams;
  engine::Ref<UIIncrementalButton> buttonPrefab;  // a template outside the live scene
  engine::Ref<engine::Transform> root;
  // Data
  engine::SceneEvent<> onPanelReady;  // after every rebuild

  std::vector<engine::Ref<UIIncrementalButton>> Buttons;

  // Destroys the old buttons and builds one per available record.
  void Refresh();

  void Awake() override;
  void Start() override;

 private:
  engine::Coroutine RefreshNextFrame();
};
