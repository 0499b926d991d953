/*
 * Forwards enum-keyed calls to the value store and the parameterless hub by key text.
 */
#include "data/Extensions.h"

// Get throws before Set runs when no entry exists, so counting never starts from an assumed zero.
void Extensions::IncrementInt(Datakeys key) { Set<int>(key, Get<int>(key) + 1); }

void Extensions::InvokeEvent(EventsKeys key) { EventProvider<>::Invoke(KeyName(key)); }

void Extensions::Subscribe(EventsKeys key, const Delegate<>& callback) {
  EventProvider<>::RegisterEvent(KeyName(key), callback);
}

void Extensions::UnSubscribe(EventsKeys key, const Delegate<>& callback) {
  EventProvider<>::UnregisterEvent(KeyName(key), callback);
}
