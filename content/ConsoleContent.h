#pragma once

#include <functional>
#include <vector>

#include "console/core/Debuggable.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine
class ToviConsole;
class LiveDebugModule;
class SystemInfoModule;
class PerformanceModule;
class LogsModule;

namespace content {

// The console as its template builds it, handed to every build step below.
struct ConsoleParts {
  ToviConsole* console = nullptr;
  engine::Canvas* canvas = nullptr;             // the console's canvas, above the HUD
  engine::RectTransform* safeArea = nullptr;    // everything of the console lives inside it
  engine::RectTransform* moduleArea = nullptr;  // where modules sit while the console is open
  // The modules, in tab order. Each module's own rectangle is its root: fill it.
  LiveDebugModule* liveDebug = nullptr;
  SystemInfoModule* systemInfo = nullptr;
  PerformanceModule* performance = nullptr;
  LogsModule* logs = nullptr;
  // Where the pinnable modules go while the console is closed.
  engine::RectTransform* liveDebugInGame = nullptr;
  engine::RectTransform* performanceInGame = nullptr;
  engine::RectTransform* logsInGame = nullptr;
};

// Adds content to the console each time its template builds it, after the window and the module
// roots exist and before anything in the tree wakes up. Steps run in the order they were added.
using ConsoleBuildStep = std::function<void(const ConsoleParts&)>;
void AddConsoleBuildStep(ConsoleBuildStep step);

// The code modules whose marks the console's scan visits, in load order.
std::vector<DebuggableModule> ConsoleScanModules();

// Registers the console's template and settings, hands the scan its modules and installs the
// console's start-up. Called once from RegisterScenes, before the other console content.
void RegisterConsoleContent();

}  // namespace content
