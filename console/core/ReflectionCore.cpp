#include "console/core/ReflectionCore.h"

#include "engine/core/Log.h"

namespace {

// Tested in this order; a case-sensitive prefix match.
constexpr std::string_view kExcludedPrefixes[] = {
    "engine_",  // the engine's runtime modules (engine_core, engine_render, ...)
    "editor_",  // editor modules (none are built into the game)
    "System",
    "engine",  // anything else of the engine
    "std",     // the language runtime
};

// `eligible` points into `modules`, so that vector must not change once `computed` is set.
struct ModuleState {
  std::vector<DebuggableModule> modules;
  std::vector<const DebuggableModule*> eligible;
  bool computed = false;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

}  // namespace

void ReflectionCore::SetModules(std::vector<DebuggableModule> modules) {
  ModuleState& state = State();
  // Replacing the list at this point would leave the pointers in `eligible` dangling.
  if (state.computed) {
    engine::Log::Warning(
        "ReflectionCore: the module list was already in use; the modules handed in now are not scanned.");
    return;
  }
  state.modules = std::move(modules);
}

bool ReflectionCore::IsEligible(std::string_view moduleName) {
  // Only the beginning has to match: "stdtools" is excluded by "std", while "editor" without the
  // underscore passes.
  for (std::string_view prefix : kExcludedPrefixes) {
    if (moduleName.starts_with(prefix)) return false;
  }
  return true;
}

const std::vector<const DebuggableModule*>& ReflectionCore::EligibleAssemblies() {
  ModuleState& state = State();
  if (!state.computed) {
    // Set even when the list is empty, so a scan before SetModules fixes the empty result for
    // good.
    state.computed = true;
    for (const DebuggableModule& module : state.modules) {
      if (IsEligible(module.name)) state.eligible.push_back(&module);
    }
  }
  return state.eligible;
}

void ReflectionCore::LoadDebuggableData() {
  for (const DebuggableModule* module : EligibleAssemblies()) ScanModule(*module);
}

void ReflectionCore::LoadDebuggableData(const std::vector<DebuggableModule>& modules) {
  for (const DebuggableModule& module : modules) {
    if (IsEligible(module.name)) ScanModule(module);
  }
}

void ReflectionCore::ScanModule(const DebuggableModule& module) {
  for (const DebuggableType& type : module.types) {
    for (const DebuggableMember& member : type.marks().members) {
      PropertyMeta meta;
      meta.propertyName = member.mark.CustomName().empty() ? std::string(member.name) : member.mark.CustomName();
      meta.propertyType = member.declaredType;
      meta.targetType = type.type;
      meta.isStatic = member.isStatic;
      meta.Set = member.set;
      meta.Get = member.get;
      meta.Invoke = member.invoke;
      meta.range = member.mark.Range();
      meta.confirmation = member.mark.Confirmation();
      AddDebuggableItem(member.mark, meta);
    }
  }
}

void ReflectionCore::AddDebuggableItem(const DebuggableAttribute& attribute, const PropertyMeta& propertyMeta) {
  if (attribute.Groups().empty()) {
    DebugConsole::RegisterDebugProperty("", propertyMeta);
    return;
  }
  // One registration per group: a mark with groups "A" and "B" registers the same record twice.
  for (const std::string& group : attribute.Groups()) DebugConsole::RegisterDebugProperty(group, propertyMeta);
}
