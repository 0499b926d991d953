/*
 * Forwards to the static EventProvider under KeyName(), so raisers and subscribers meet through
 * the key, and a callback has to be removed under the key it was added with.
 */
#include "meta/IncrementalDataEvent.h"

#include "data/EventProvider.h"

void IncrementalDataEvent::Invoke(IncrementalDataBase* record) const {
  EventProvider<IncrementalDataBase*>::Invoke(KeyName(), record);
}

void IncrementalDataEvent::AddOnInvoked(const Delegate<IncrementalDataBase*>& callback) const {
  EventProvider<IncrementalDataBase*>::RegisterEvent(KeyName(), callback);
}

void IncrementalDataEvent::RemoveOnInvoked(const Delegate<IncrementalDataBase*>& callback) const {
  EventProvider<IncrementalDataBase*>::UnregisterEvent(KeyName(), callback);
}
