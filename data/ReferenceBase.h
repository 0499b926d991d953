#pragma once

#include <string>

#include "data/DataKey.h"
#include "engine/core/Object.h"

// The root of the data assets. An asset stands for a key of the keyed stores: its name when
// UseNameAsKey is set (every asset of a Datakeys key is named like the key), otherwise the asset
// itself.
class ReferenceBase : public engine::Object {
 public:
  bool UseNameAsKey = false;

  DataKeyView Key() const { return UseNameAsKey ? DataKeyView(name) : DataKeyView::ForObject(*this); }
  const std::string& KeyName() const { return name; }
};
