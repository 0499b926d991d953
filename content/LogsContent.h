#pragma once

class LogViewer;

namespace engine {
class Transform;
}

namespace content {

// Builds the log viewer (toolbar, virtualised list, detail, command line and the in-game pop-up)
// under `parent`, filling it, and registers the console's commands. Opens its own build scope.
LogViewer* BuildLogViewer(engine::Transform* parent);

// Puts the log viewer into the console's logs module each time the console is built.
void RegisterLogsContent();

// Registers every console command once per process (help, clear, prefs, scene, time, debug,
// overlay and report).
void RegisterConsoleCommandsOnce();

}  // namespace content
