#pragma once

#include <functional>
#include <string>

namespace engine {

// Scenes are builder functions registered by build index. LoadScene is deferred to the end of the
// frame: every object not marked to survive is destroyed, the builder runs, and only then do the
// new objects get Awake and OnEnable, followed by the scene-loaded notification.
class SceneManager {
 public:
  using Builder = std::function<void()>;
  using Listener = std::function<void(int buildIndex)>;

  static void Register(int buildIndex, std::string name, Builder builder);
  static bool IsRegistered(int buildIndex);
  static void LoadScene(int buildIndex);       // at the end of this frame
  static void LoadSceneNow(int buildIndex);    // start-up and tests, outside a frame
  static int ActiveSceneIndex();               // -1 before the first load
  static const std::string& ActiveSceneName();
  static int LoadCount();                      // scene loads so far in this process

  static int AddSceneLoadedListener(Listener listener);
  // Runs after the builder made the scene's objects and before any of them gets Awake: the place
  // where loaded data assets seed their values.
  static int AddBeforeAwakeListener(Listener listener);
  static void RemoveListener(int id);

  static void Clear();  // tests: forget every registration and listener
};

}  // namespace engine
