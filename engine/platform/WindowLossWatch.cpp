#include "engine/platform/WindowLossWatch.h"

#include <SDL2/SDL.h>

#if TIDEBREAK_X11
// Kept apart from the engine's headers: Xlib defines macros such as None and Bool.
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace engine {

#if TIDEBREAK_X11
namespace {
Display* g_display = nullptr;
unsigned long g_windowXid = 0;
bool g_lost = false;
XErrorHandler g_previous = nullptr;
// GLX's own errors are numbered from the extension's first error code; which one a destroyed
// window brings depends on the request that meets it first: a core request gets BadDrawable or
// BadWindow, the frame's glXSwapBuffers GLXBadDrawable (2 in the GLX protocol), GLXBadCurrentDrawable
// (11) or GLXBadWindow (12).
int g_glxFirstError = -1;
constexpr int kGlxBadDrawable = 2, kGlxBadCurrentDrawable = 11, kGlxBadWindow = 12;

bool IsGoneWindowError(int code) {
  if (code == BadDrawable || code == BadWindow) return true;
  if (g_glxFirstError < 0) return false;
  const int glx = code - g_glxFirstError;
  return glx == kGlxBadDrawable || glx == kGlxBadCurrentDrawable || glx == kGlxBadWindow;
}

int OnXError(Display* display, XErrorEvent* error) {
  if (g_windowXid != 0 && error->resourceid == g_windowXid && IsGoneWindowError(error->error_code)) {
    g_lost = true;
    return 0;
  }
  return g_previous ? g_previous(display, error) : 0;
}
}  // namespace

void WindowLossWatch::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_display = info.info.x11.display;
  g_windowXid = info.info.x11.window;
  g_lost = false;
  int opcode = 0, firstEvent = 0;
  if (!XQueryExtension(g_display, "GLX", &opcode, &firstEvent, &g_glxFirstError)) g_glxFirstError = -1;
  XErrorHandler previous = XSetErrorHandler(OnXError);
  if (previous != OnXError) g_previous = previous;
}

bool WindowLossWatch::Lost() { return g_lost; }

bool WindowLossWatch::Check() {
  if (!g_display || g_lost) return g_lost;
  // The question the GL driver asks before a frame's first draw; a gone window answers
  // BadDrawable, which OnXError notes.
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(g_display, g_windowXid, &root, &x, &y, &width, &height, &border, &depth);
  return g_lost;
}

void WindowLossWatch::Flush() {
  if (g_display) XSync(g_display, False);
  g_display = nullptr;
  g_windowXid = 0;
}
#else
void WindowLossWatch::Watch(SDL_Window*) {}
bool WindowLossWatch::Lost() { return false; }
bool WindowLossWatch::Check() { return false; }
void WindowLossWatch::Flush() {}
#endif

}  // namespace engine
