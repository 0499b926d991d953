#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "meta/IncrementalDataBase.h"

// The ordered list of upgrade records the upgrade panel shows.
class IncrementalParams : public engine::Object {
 public:
  std::vector<engine::Ref<IncrementalDataBase>> incrementalValues;

  const std::vector<engine::Ref<IncrementalDataBase>>& IncrementalValues() const { return incrementalValues; }
  // Initializes every record, in list order.
  void Initialize();
};
