#pragma once

class CommandRegistry;

// The console's own commands: help, clear, the settings store (prefs), scenes and the time scale.
void RegisterBuiltinCommands(CommandRegistry& registry);
