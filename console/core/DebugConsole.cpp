/*
 * Holds the one store of debug items and looks them up by group and name. Registration writes to
 * the store and then raises the change event; the other calls go through Find or read the store
 * directly.
 */
#include "console/core/DebugConsole.h"

namespace {

// Built on first use, so items may be registered during static initialisation elsewhere.
DebugGroups& Store() {
  static DebugGroups groups;
  return groups;
}

}  // namespace

void DebugConsole::RegisterDebugProperty(std::string_view group, const PropertyMeta& property) {
  Store().GetOrAdd(group).Put(property.propertyName, property);
  // Raised after the record is stored, so subscribers already find it.
  OnDebugItemChanged.Raise();
}

void DebugConsole::Invoke(std::string_view group, std::string_view property, engine::Object* target) {
  const PropertyMeta* meta = Find(group, property);
  if (!meta || !meta->Invoke) return;
  // Only static actions may run without a target.
  if (!target && !meta->isStatic) return;
  meta->Invoke(target);
}

std::type_index DebugConsole::GetTargetType(std::string_view group, std::string_view property) {
  const PropertyMeta* meta = Find(group, property);
  if (!meta) throw DebugItemNotFoundError(group, property);
  return meta->targetType;
}

// An unknown group gives null and is not created. The pointer is good only until the next
// registration, which may move the records.
const PropertyMeta* DebugConsole::Find(std::string_view group, std::string_view property) {
  const DebugGroup* items = Store().Find(group);
  return items ? items->Find(property) : nullptr;
}

const DebugGroups& DebugConsole::Groups() { return Store(); }

void DebugConsole::ClearForTests() { Store().clear(); }
