#pragma once

#include <string_view>
#include <vector>

#include "console/core/DebugConsole.h"
#include "console/core/Debuggable.h"

// The scan: turns the marks of every eligible code module into registry items.
//
// The start-up code (content/) hands in the process's module tables once, in the fixed load order
// of the build, before the first scan. A scan visits the eligible modules in that order, their
// marked types in table order and, per type, fields, then properties, then actions; every mark
// registers one record under each of its groups ("" when it names none).
class ReflectionCore {
 public:
  // The process's modules in load order. Only the first call before the module list is first used
  // counts; modules handed in later are never scanned.
  static void SetModules(std::vector<DebuggableModule> modules);

  // One full scan of EligibleAssemblies(). Safe to repeat: items are replaced in place.
  static void LoadDebuggableData();
  // One full scan of the eligible modules of `modules` (benchmarks, tests).
  static void LoadDebuggableData(const std::vector<DebuggableModule>& modules);

  // The modules of SetModules without the engine's and the language runtime's, computed on first
  // use and kept for the rest of the process.
  static const std::vector<const DebuggableModule*>& EligibleAssemblies();
  // False for module names that begin with a prefix of the engine or of the language runtime.
  static bool IsEligible(std::string_view moduleName);

  // Registers the record under each group of the mark, in order, or under "" when it names none.
  static void AddDebuggableItem(const DebuggableAttribute& attribute, const PropertyMeta& propertyMeta);

 private:
  static void ScanModule(const DebuggableModule& module);
};
