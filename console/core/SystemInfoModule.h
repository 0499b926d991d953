#pragma once

#include "console/core/ToviConsoleModule.h"

// The module of the device information list. It has one layout and cannot be pinned.
class SystemInfoModule : public ToviConsoleModule {
 public:
  void SetDisplayMode(DisplayMode) override {}
  bool CanBeLocked() const override { return false; }
};
