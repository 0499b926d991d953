/*
 * Forwards raising, adding and removing to the parameterless hub under the asset's name, whatever
 * UseNameAsKey says.
 */
#include "data/ScriptableEvent.h"

#include "data/EventProvider.h"

void ScriptableEvent::Invoke() const { EventProvider<>::Invoke(KeyName()); }

void ScriptableEvent::AddOnInvoked(const Delegate<>& callback) const {
  EventProvider<>::RegisterEvent(KeyName(), callback);
}

void ScriptableEvent::RemoveOnInvoked(const Delegate<>& callback) const {
  EventProvider<>::UnregisterEvent(KeyName(), callback);
}
