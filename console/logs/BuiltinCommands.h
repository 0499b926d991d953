#pragma once

class CommandRegistry;

// The console's own commands: help, clear, the settings store (prefs), scenes and the time scale.
void RegisterBuiltinCommands(CommandRegistry& registry);

// The commands over the rest of the console: `debug list|get|set|invoke` through the property
// registry, and the performance overlay's presets, mode and toggle.
void RegisterConsoleCommands(CommandRegistry& registry);
