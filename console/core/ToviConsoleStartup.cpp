/*
 * Waits for the first scene load after Install and then makes the console from a template. The
 * listener runs the creation step once per Install, while CreateConsole can also be called
 * directly and returns the living console if there is one. Both share one state object held in a
 * function-local static.
 */
#include "console/core/ToviConsoleStartup.h"

#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace {

struct StartupState {
  engine::Ref<ToviConsole> console;
  int listener = -1;
  bool done = false;
};

StartupState& State() {
  static StartupState state;
  return state;
}

}  // namespace

void ToviConsoleStartup::Install() {
  StartupState& state = State();
  // A repeated Install replaces its earlier listener, so one scene load never starts the step
  // twice.
  if (state.listener >= 0) engine::SceneManager::RemoveListener(state.listener);
  state.done = false;
  state.listener = engine::SceneManager::AddSceneLoadedListener([](int) {
    StartupState& s = State();
    if (s.done) return;
    // Set before the attempt, so a failed creation is not tried again at each later scene load.
    s.done = true;
    CreateConsole();
  });
}

ToviConsole* ToviConsoleStartup::CreateConsole() {
  StartupState& state = State();
  if (ToviConsole* existing = state.console.Get()) return existing;
  const std::vector<ToviConsoleTemplate*> templates = engine::Resources::LoadAll<ToviConsoleTemplate>("");
  if (templates.empty()) {
    engine::Log::Error("ToviConsole: no console template in the built-in resources; running without the console.");
    return nullptr;
  }
  engine::Runtime& runtime = engine::Runtime::Current();
  runtime.BeginBuild();
  ToviConsole* console = templates.front()->Create();
  // Ends the build before the null check, so a template that made nothing still leaves the begin
  // and end calls paired.
  runtime.EndBuild();
  if (!console) {
    engine::Log::Error("ToviConsole: the console template made no console; running without the console.");
    return nullptr;
  }
  state.console = engine::Ref<ToviConsole>(console);
  return console;
}
