/*
 * Resolves the index against the list on every call, so a name written through SetValue shows in
 * other placements that point at the same list and entry.
 */
#include "meta/AdPlacement.h"

std::string AdPlacement::Value() const {
  const AdPlacementList* names = placementList.Get();
  if (!names || placementIndex < 0 || static_cast<size_t>(placementIndex) >= names->list.size()) return {};
  return names->list[static_cast<size_t>(placementIndex)];
}

void AdPlacement::SetValue(const std::string& value) {
  AdPlacementList* names = placementList.Get();
  if (!names || placementIndex < 0 || static_cast<size_t>(placementIndex) >= names->list.size()) return;
  names->list[static_cast<size_t>(placementIndex)] = value;
}
