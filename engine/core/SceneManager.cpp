/*
 * Holds the process-wide table of scene builders and load listeners, and carries out the switch
 * between scenes. LoadScene only leaves an index with the current runtime, while
 * Runtime::LoadSceneNow does the work at once: it unloads, runs the builder inside a build scope,
 * tells the systems and listeners, and closes the scope. Both classes work on the same static
 * state.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Both listener lists draw their ids from nextId, so an id names one listener across the two and
// RemoveListener needs no list argument.
struct SceneState {
  std::map<int, std::pair<std::string, SceneManager::Builder>> scenes;
  std::vector<std::pair<int, SceneManager::Listener>> loaded, beforeAwake;
  int nextId = 1;
  int active = -1;
  std::string activeName;
  int loadCount = 0;
};
SceneState& State() {
  static SceneState state;
  return state;
}
// Walks a copy, so a listener may add or remove listeners while it runs; the change counts from
// the next raise.
void Raise(const std::vector<std::pair<int, SceneManager::Listener>>& listeners, int index) {
  const auto copy = listeners;
  for (const auto& [id, listener] : copy) listener(index);
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  State().scenes[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return State().scenes.count(buildIndex) > 0; }

// A second request before the load runs replaces the first, as the runtime keeps a single pending
// index.
void SceneManager::LoadScene(int buildIndex) {
  if (!IsRegistered(buildIndex)) {
    Log::Error(FormatText("Scene with build index {0} is not registered", buildIndex));
    return;
  }
  Runtime::Current().RequestSceneLoad(buildIndex);
}

void SceneManager::LoadSceneNow(int buildIndex) { Runtime::Current().LoadSceneNow(buildIndex); }
int SceneManager::ActiveSceneIndex() { return State().active; }
const std::string& SceneManager::ActiveSceneName() { return State().activeName; }
int SceneManager::LoadCount() { return State().loadCount; }

int SceneManager::AddSceneLoadedListener(Listener listener) {
  State().loaded.emplace_back(State().nextId, std::move(listener));
  return State().nextId++;
}

int SceneManager::AddBeforeAwakeListener(Listener listener) {
  State().beforeAwake.emplace_back(State().nextId, std::move(listener));
  return State().nextId++;
}

void SceneManager::RemoveListener(int id) {
  std::erase_if(State().loaded, [id](const auto& e) { return e.first == id; });
  std::erase_if(State().beforeAwake, [id](const auto& e) { return e.first == id; });
}

void SceneManager::Clear() { State() = SceneState{}; }

void Runtime::LoadSceneNow(int buildIndex) {
  SceneState& s = State();
  auto it = s.scenes.find(buildIndex);
  // Thrown before UnloadScene, so an unknown index leaves the current scene standing.
  if (it == s.scenes.end()) throw std::invalid_argument("no scene registered with build index " + std::to_string(buildIndex));
  UnloadScene();
  s.active = buildIndex;
  s.activeName = it->second.first;
  ++s.loadCount;
  const SceneManager::Builder builder = it->second.second;  // the builder may register scenes
  BeginBuild();
  try {
    builder();
  } catch (const std::exception& e) {
    // The load goes on with whatever objects the builder made before it failed.
    Log::Error(FormatText("Building scene '{0}' failed: {1}", s.activeName, e.what()));
  }
  for (auto& [order, system] : systems_) system->OnSceneBuilt();
  Raise(s.beforeAwake, buildIndex);
  EndBuild();
  Raise(s.loaded, buildIndex);
}

}  // namespace engine
