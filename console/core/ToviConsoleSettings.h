#pragma once

#include <string>

#include "console/core/Activator.h"
#include "engine/core/Object.h"

// The console's settings asset, loaded from the built-in resources at kPath.
class ToviConsoleSettings : public engine::Object {
 public:
  static constexpr const char* kPath = "Tovi Console/ToviConsoleSettings";

  AnchorMode activatorMode = AnchorMode::TopLeft;
  float activatorSize = 100;
  // The key of the device identifier the console shows: the machine's own identifier never
  // appears, only a keyed hash of it, so footage and screenshots of the console give nothing away
  // that ties them to a machine or to other apps.
  std::string deviceIdKey;
};
