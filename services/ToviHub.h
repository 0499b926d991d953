#pragma once

#include "services/ToviBridge.h"

// The entry point of the publisher services.
class ToviHub {
 public:
  static ToviHub& Instance();
  ToviBridge& Bridge() { return bridge_; }

 private:
  ToviHub() = default;
  ToviBridge bridge_;
};
