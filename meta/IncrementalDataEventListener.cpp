/*
 * Subscribes on enable, unsubscribes on disable or destruction, and relays records to onInvoked in
 * between.
 */
#include "meta/IncrementalDataEventListener.h"

void IncrementalDataEventListener::OnEnable() {
  // Remembers the asset subscribed to, so reassigning m_event while enabled still unsubscribes
  // from the right one.
  registeredEvent_ = m_event;
  if (const IncrementalDataEvent* event = registeredEvent_.Get()) {
    event->AddOnInvoked(Delegate<IncrementalDataBase*>(this, &IncrementalDataEventListener::OnEventRaised));
  }
}

void IncrementalDataEventListener::OnDisable() {
  if (const IncrementalDataEvent* event = registeredEvent_.Get()) {
    event->RemoveOnInvoked(Delegate<IncrementalDataBase*>(this, &IncrementalDataEventListener::OnEventRaised));
  }
  // Cleared so that OnDestroy after OnDisable finds nothing to remove.
  registeredEvent_ = nullptr;
}

void IncrementalDataEventListener::OnDestroy() { OnDisable(); }

void IncrementalDataEventListener::OnEventRaised(IncrementalDataBase* record) { onInvoked.Invoke(record); }
