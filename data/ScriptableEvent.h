#pragma once

#include "data/Delegate.h"
#include "data/ReferenceBase.h"

// An event asset: its name is its event key on EventProvider<>.
class ScriptableEvent : public ReferenceBase {
 public:
  void Invoke() const;
  // The OnInvoked event.
  void AddOnInvoked(const Delegate<>& callback) const;
  void RemoveOnInvoked(const Delegate<>& callback) const;
};
