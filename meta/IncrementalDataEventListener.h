#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "meta/IncrementalDataEvent.h"

class IncrementalDataBase;

// While enabled, passes every record raised by its event asset to the scene-wired handlers.
class IncrementalDataEventListener : public engine::Component {
 public:
  engine::Ref<IncrementalDataEvent> m_event;
  engine::SceneEvent<IncrementalDataBase*> onInvoked;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnEventRaised(IncrementalDataBase* record);
  engine::Ref<IncrementalDataEvent> registeredEvent_;
};
