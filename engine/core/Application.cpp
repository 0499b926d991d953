/*
 * Keeps one process-wide state object behind static functions and fans focus and quit events out
 * to listeners and to the current runtime, if there is one. Quit only raises a flag for others to
 * poll; the listeners run when NotifyQuit is called.
 */
#include "engine/core/Application.h"

#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct AppState {
  std::vector<std::pair<int, Application::FocusListener>> focus;
  std::vector<std::pair<int, Application::QuitListener>> quit;
  int nextId = 1;
  bool hasFocus = true;
  bool quitRequested = false;
  bool quitNotified = false;
  std::string dataPath = ".";
  RuntimePlatform platform = RuntimePlatform::LinuxDesktop;
};
AppState& State() {
  static AppState state;
  return state;
}
}  // namespace

// Both listener lists draw ids from the same counter, so an id is unique across them and
// RemoveListener can search both without knowing the kind.
int Application::AddFocusListener(FocusListener listener) {
  State().focus.emplace_back(State().nextId, std::move(listener));
  return State().nextId++;
}

int Application::AddQuitListener(QuitListener listener) {
  State().quit.emplace_back(State().nextId, std::move(listener));
  return State().nextId++;
}

void Application::RemoveListener(int id) {
  std::erase_if(State().focus, [id](const auto& e) { return e.first == id; });
  std::erase_if(State().quit, [id](const auto& e) { return e.first == id; });
}

void Application::NotifyFocus(bool hasFocus) {
  AppState& s = State();
  if (s.hasFocus == hasFocus) return;
  s.hasFocus = hasFocus;
  // Iterating over a copy lets a listener add or remove listeners while it runs; one removed
  // during the loop is still called this time.
  const auto listeners = s.focus;
  for (const auto& [id, listener] : listeners) listener(hasFocus);
  if (Runtime::HasCurrent()) Runtime::Current().NotifyApplicationFocus(hasFocus);
}

void Application::NotifyQuit() {
  AppState& s = State();
  if (s.quitNotified) return;
  // Set before anything is called, so a listener that calls NotifyQuit again returns at once. Here
  // the runtime's hooks run before the listeners, the reverse of NotifyFocus.
  s.quitNotified = true;
  if (Runtime::HasCurrent()) Runtime::Current().NotifyApplicationQuit();
  const auto listeners = s.quit;
  for (const auto& [id, listener] : listeners) listener();
}

bool Application::HasFocus() { return State().hasFocus; }
void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() {
  State().quitRequested = false;
  State().quitNotified = false;
  State().hasFocus = true;
}
const std::string& Application::PersistentDataPath() { return State().dataPath; }
void Application::SetPersistentDataPath(std::string path) { State().dataPath = std::move(path); }
RuntimePlatform Application::Platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

}  // namespace engine
