#pragma once

// Makes the console once per process, after the first scene has loaded, from the first
// ToviConsoleTemplate in the built-in resources. Without a template it logs an error and the game
// runs on without a console.
class ToviConsoleStartup {
 public:
  // Registers the start-up with the scene manager (again after SceneManager::Clear in tests).
  static void Install();
  // The start-up step itself: makes the console now, unless one exists. Null without a template.
  static class ToviConsole* CreateConsole();
};
