#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "meta/AdPlacementList.h"

// One entry of a placement list, chosen by index.
struct AdPlacement {
  engine::Ref<AdPlacementList> placementList;
  int placementIndex = 0;

  // The name at placementIndex; empty without a list or with an index outside it.
  std::string Value() const;
  // Replaces the list entry when the index is inside the list; otherwise does nothing.
  void SetValue(const std::string& value);
  operator std::string() const { return Value(); }
};
