#pragma once

#include <functional>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxDesktop, Headless, Web };

// What a run with graphics is on: the browser build or the desktop program.
#if defined(__EMSCRIPTEN__)
inline constexpr RuntimePlatform kDevicePlatform = RuntimePlatform::Web;
#else
inline constexpr RuntimePlatform kDevicePlatform = RuntimePlatform::LinuxDesktop;
#endif

// Process-level state and the focus and quit notifications. The platform layer reports window
// focus and close; the runtime forwards them to every listener and to components' hooks.
class Application {
 public:
  using FocusListener = std::function<void(bool hasFocus)>;
  using QuitListener = std::function<void()>;

  static int AddFocusListener(FocusListener listener);
  static int AddQuitListener(QuitListener listener);
  static void RemoveListener(int id);

  // Raised by the platform; NotifyQuit runs its listeners once per process.
  static void NotifyFocus(bool hasFocus);
  static void NotifyQuit();
  static bool HasFocus();

  // Asks the main loop to stop after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuitRequest();  // tests

  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static const char* Version() { return "1.0.0"; }
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
};

}  // namespace engine
