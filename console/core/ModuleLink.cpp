/*
 * Sets up one console tab. The group is joined before the listener is added, so the direct
 * callback reports the state left after joining.
 */
#include "console/core/ModuleLink.h"

#include "console/core/ToviConsoleModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

void ModuleLink::Initialise(engine::ToggleGroup& group, std::function<void(bool)> callback, ToviConsoleModule& module) {
  engine::Toggle& tab = *toggle;
  tab.SetGroup(&group);
  tab.onValueChanged.AddListener(callback);
  callback(tab.IsOn());
  if (engine::Text* caption = title.Get()) caption->SetText(module.moduleName);
}
