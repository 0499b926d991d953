#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

// An authored, ordered list of ad placement names.
class AdPlacementList : public engine::Object {
 public:
  std::vector<std::string> list;
};
