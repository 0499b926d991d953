/*
 * Ties the handlers to one registration on the parameterless hub, made on enable and taken back on
 * disable or destroy.
 */
#include "data/EventListener.h"

#include "data/EventProvider.h"

void EventListener::Invoke() { EventProvider<>::Invoke(eventName.eventKey); }

void EventListener::OnEnable() {
  registeredKey_ = eventName.eventKey;
  registered_ = true;
  EventProvider<>::RegisterEvent(registeredKey_, Delegate<>(this, &EventListener::RunHandlers));
}

void EventListener::OnDisable() {
  // OnDestroy also lands here, so the flag turns a second call into a no-op.
  if (!registered_) return;
  registered_ = false;
  // This fresh delegate equals the registered one because target and method match.
  EventProvider<>::UnregisterEvent(registeredKey_, Delegate<>(this, &EventListener::RunHandlers));
}

void EventListener::OnDestroy() { OnDisable(); }

void EventListener::RunHandlers() { OnInvoked.Invoke(); }
