#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Runtime;

struct PlatformConfig {
  int width = 540;  // window or offscreen size in pixels
  int height = 960;
  bool headless = false;  // no video and no GL at all: the null backend
  bool vsync = true;      // only in a real window; offscreen frames run as fast as they can
  std::string title = "Tidebreak";
};

// Receives every platform event the pump reads, after the frame's reset. The input module is one.
class PlatformEventListener {
 public:
  virtual ~PlatformEventListener() = default;
  virtual void OnFrameBegin() {}
  virtual void OnPlatformEvent(const SDL_Event& event) = 0;
};

// The graphics device as the GL context reports it; empty strings headless.
struct GraphicsInfo {
  std::string vendor, renderer, version, shadingLanguage;
  std::string apiName = "Null";
  int memoryMegabytes = 0;
};

// The SDL window, its GL 3.3 core context and the event pump. With SDL_VIDEODRIVER=offscreen the
// window exists without a display (Mesa still gives a real context); headless starts SDL's event
// queue only, so synthetic events travel the same path.
//
// Frame order numbers (Runtime::AddSystem): the pump runs in PollEvents at kEventOrder, and the
// window's check in Render at the same order, before anything draws; the render module draws the
// 3D view at 100 and presents at 900; canvases draw at 200; the swap is at kSwapOrder.
class Platform : public System {
 public:
  static constexpr int kEventOrder = 0;
  static constexpr int kSwapOrder = 1000;

  static std::unique_ptr<Platform> Create(const PlatformConfig& config, std::string* error);
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The platform of the process, or null (unit tests without one).
  static Platform* Current();

  // Joins the runtime's frame: event pump and buffer swap.
  void Attach(Runtime& runtime);
  void Detach();

  bool IsHeadless() const { return config_.headless; }
  bool HasGraphics() const { return context_ != nullptr; }
  bool IsOffscreen() const { return offscreen_; }
  SDL_Window* Window() const { return window_; }

  // Size of the area drawn into, in pixels; window points may differ on high-DPI screens.
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  float PixelsPerPoint() const { return pixelsPerPoint_; }
  const GraphicsInfo& Graphics() const { return graphics_; }

  // Screen size in pixels of the current platform, or of the default window when there is none.
  static int ScreenWidth();
  static int ScreenHeight();

  void SwapBuffers();

  // Listeners are not owned. Added in order; each sees every event.
  static void AddListener(PlatformEventListener* listener);
  static void RemoveListener(PlatformEventListener* listener);

  // Reads every queued SDL event: window focus and close become the Application notifications,
  // size changes update the pixel size, and every event goes to the listeners. A window destroyed
  // under the game is a quit.
  void PollEvents() override;
  // Before anything of the frame is drawn: whether the window is still there (see LeaveLostWindow).
  void Render() override;
  // Whether the window was destroyed under the game; the context draws into a stand-in since.
  bool IsWindowLost() const { return windowLost_; }

 private:
  explicit Platform(const PlatformConfig& config);
  bool Open(std::string* error);
  void HandleEvent(const SDL_Event& event);
  void RefreshPixelSize();
  void LeaveLostWindow();

  class SwapStage;
  PlatformConfig config_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool windowLost_ = false;
  SDL_Window* standIn_ = nullptr;  // hidden, the context's drawable once the window is lost
  bool offscreen_ = false;
  bool sdlStarted_ = false;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float pixelsPerPoint_ = 1;
  GraphicsInfo graphics_;
  Runtime* runtime_ = nullptr;
  std::unique_ptr<SwapStage> swapStage_;
};

}  // namespace engine
