#pragma once

#include "data/Delegate.h"
#include "data/ReferenceBase.h"

class IncrementalDataBase;

// An event asset carrying a record: raising it raises the keyed event named like the asset on
// EventProvider<IncrementalDataBase*>.
class IncrementalDataEvent : public ReferenceBase {
 public:
  void Invoke(IncrementalDataBase* record) const;
  void AddOnInvoked(const Delegate<IncrementalDataBase*>& callback) const;
  void RemoveOnInvoked(const Delegate<IncrementalDataBase*>& callback) const;
};
