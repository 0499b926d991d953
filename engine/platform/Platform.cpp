#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>
#include "engine/platform/Gl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/WindowLossWatch.h"

namespace engine {
namespace {
Platform* g_platform = nullptr;

// A function-local static is built on first use, so listeners may register before any platform
// exists and stay registered after it is gone.
std::vector<PlatformEventListener*>& Listeners() {
  static std::vector<PlatformEventListener*> listeners;
  return listeners;
}

std::string GlText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? std::string(text) : std::string();
}
}  // namespace

// The buffer swap is a separate stage so that it runs after every other Render.
class Platform::SwapStage : public System {
 public:
  explicit SwapStage(Platform& platform) : platform_(platform) {}
  void Render() override { platform_.SwapBuffers(); }

 private:
  Platform& platform_;
};

Platform::Platform(const PlatformConfig& config) : config_(config) {}

std::unique_ptr<Platform> Platform::Create(const PlatformConfig& config, std::string* error) {
  if (g_platform) {
    if (error) *error = "a platform is already running";
    return nullptr;
  }
  if (config.width <= 0 || config.height <= 0) {
    if (error) *error = FormatText("invalid window size {0}x{1}", config.width, config.height);
    return nullptr;
  }
  std::unique_ptr<Platform> platform(new Platform(config));
  if (!platform->Open(error)) return nullptr;
  g_platform = platform.get();
  Application::SetPlatform(config.headless ? RuntimePlatform::Headless : kDevicePlatform);
  return platform;
}

bool Platform::Open(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  if (config_.headless) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return fail("cannot start the SDL event queue");
    sdlStarted_ = true;
    pixelWidth_ = config_.width;
    pixelHeight_ = config_.height;
    return true;
  }
  // A portrait game: phones keep it upright.
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                             config_.height, flags);
  if (!window_) return fail("cannot open the window");
  WindowLossWatch::Watch(window_);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail(kGlEs ? "cannot create a WebGL 2 context" : "cannot create an OpenGL 3.3 core context");
#if !defined(__EMSCRIPTEN__)
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is not available";
    return false;
  }
#endif
  // A real window follows the display; offscreen frames are not paced. The browser paces its own.
  if (!kGlEs) SDL_GL_SetSwapInterval(config_.vsync && !offscreen_ ? 1 : 0);
  graphics_.vendor = GlText(GL_VENDOR);
  graphics_.renderer = GlText(GL_RENDERER);
  graphics_.version = GlText(GL_VERSION);
  graphics_.shadingLanguage = GlText(GL_SHADING_LANGUAGE_VERSION);
  graphics_.apiName = kGlEs ? "OpenGLES3" : "OpenGLCore";
#if !defined(__EMSCRIPTEN__)
  // Core GL has no memory query; the NVX/ATI extensions are the common ones.
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    glGetIntegerv(0x9047 /* GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, &kb);
    graphics_.memoryMegabytes = kb / 1024;
  } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    GLint info[4] = {};
    glGetIntegerv(0x87FC /* TEXTURE_FREE_MEMORY_ATI */, info);
    graphics_.memoryMegabytes = info[0] / 1024;
  }
#endif
  RefreshPixelSize();
  // A frame larger than the driver can render would be cut, or fail later in a screenshot.
  GLint viewport[2] = {0, 0};
  GLint renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  const int maxWidth = std::min(viewport[0], renderbuffer);
  const int maxHeight = std::min(viewport[1], renderbuffer);
  if (maxWidth > 0 && maxHeight > 0 && (pixelWidth_ > maxWidth || pixelHeight_ > maxHeight)) {
    if (error) {
      *error = FormatText("a {0}x{1} frame is beyond what the graphics can render (at most {2}x{3})", pixelWidth_,
                          pixelHeight_, maxWidth, maxHeight);
    }
    return false;
  }
  Log::Info(FormatText("graphics: {0} ({1}), {2}x{3} pixels{4}", graphics_.renderer, graphics_.version, pixelWidth_,
                       pixelHeight_, offscreen_ ? ", offscreen" : ""));
  SDL_StartTextInput();
  SDL_StopTextInput();  // text fields turn it on when they take focus
  return true;
}

Platform::~Platform() {
  Detach();
  if (context_) SDL_GL_DeleteContext(context_);
  if (standIn_) SDL_DestroyWindow(standIn_);
  if (window_) {
    SDL_DestroyWindow(window_);
    WindowLossWatch::Flush();
  }
  if (sdlStarted_) SDL_QuitSubSystem(config_.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (g_platform == this) g_platform = nullptr;
}

Platform* Platform::Current() { return g_platform; }

void Platform::Attach(Runtime& runtime) {
  // Leaving the old runtime first makes a second Attach a move rather than a double registration.
  Detach();
  runtime_ = &runtime;
  swapStage_ = std::make_unique<SwapStage>(*this);
  runtime.AddSystem(this, kEventOrder);
  runtime.AddSystem(swapStage_.get(), kSwapOrder);
}

void Platform::Detach() {
  if (!runtime_) return;
  // The runtime may be gone already in tests that end it first; only detach from a live one.
  if (Runtime::HasCurrent() && &Runtime::Current() == runtime_) {
    runtime_->RemoveSystem(this);
    runtime_->RemoveSystem(swapStage_.get());
  }
  runtime_ = nullptr;
  // The stage is destroyed after its removal, since the runtime was given a raw pointer to it.
  swapStage_.reset();
}

int Platform::ScreenWidth() { return g_platform ? g_platform->pixelWidth_ : PlatformConfig{}.width; }
int Platform::ScreenHeight() { return g_platform ? g_platform->pixelHeight_ : PlatformConfig{}.height; }

void Platform::SwapBuffers() {
  if (window_ && context_ && !windowLost_ && !WindowLossWatch::Lost()) SDL_GL_SwapWindow(window_);
}

void Platform::AddListener(PlatformEventListener* listener) {
  auto& list = Listeners();
  // A listener added twice is kept once; otherwise it would receive each event twice.
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void Platform::RemoveListener(PlatformEventListener* listener) { std::erase(Listeners(), listener); }

void Platform::RefreshPixelSize() {
  if (!window_) return;
  int points = 0, pointsH = 0;
  SDL_GetWindowSize(window_, &points, &pointsH);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  // A window 540 points wide with a 1080 pixel drawable gives 2.0; a zero width falls back to 1
  // instead of dividing by zero.
  pixelsPerPoint_ = points > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(points) : 1.0f;
}

void Platform::PollEvents() {
  for (PlatformEventListener* listener : Listeners()) listener->OnFrameBegin();
  if (WindowLossWatch::Lost()) {
    LeaveLostWindow();
    if (!Application::IsQuitRequested()) {
      Log::Info("the window was destroyed: quitting");
      Application::NotifyQuit();
      Application::Quit();
    }
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void Platform::Render() {
  // Asked right before the frame's first draw, so that a window destroyed during the frame's update
  // is not drawn into either; the quit follows at the next pump.
  if (window_ && context_ && !windowLost_ && WindowLossWatch::Check()) LeaveLostWindow();
}

// The GL driver reads a window's size before each frame's first draw into it. A destroyed window
// has none, and the driver went on with a size it never got: buffers too small for the frame, its
// rasteriser writing past them, a corrupted heap that crashed the game as it shut down. From the
// loss on, the context draws into a hidden window of its own, which nobody else knows of, until the
// run ends; the swap is skipped.
void Platform::LeaveLostWindow() {
  if (windowLost_ || !context_) return;
  windowLost_ = true;
  standIn_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!standIn_ || SDL_GL_MakeCurrent(standIn_, context_) != 0) {
    Log::Error(FormatText("no stand-in for the destroyed window: {0}", SDL_GetError()));
  }
}

void Platform::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    Application::NotifyQuit();
    Application::Quit();
  } else if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Application::NotifyFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        Application::NotifyFocus(false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        RefreshPixelSize();
        break;
      case SDL_WINDOWEVENT_CLOSE:
        Application::NotifyQuit();
        Application::Quit();
        break;
      default:
        break;
    }
  }
  // Runs after the handling above, so on a resize listeners already read the new pixel size.
  for (PlatformEventListener* listener : Listeners()) listener->OnPlatformEvent(event);
}

}  // namespace engine
