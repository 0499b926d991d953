#pragma once

#include <functional>

#include "engine/core/Object.h"

class ToviConsole;

// A console template in the built-in resources: it makes a fresh console object tree (window,
// tabs, modules, activator) each time it is used. The start-up makes the console from the first
// template it finds.
class ToviConsoleTemplate : public engine::Object {
 public:
  std::function<ToviConsole*()> build;

  ToviConsole* Create() const { return build ? build() : nullptr; }
};
