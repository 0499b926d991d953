#pragma once

struct SDL_Window;

namespace engine {

// The X window destroyed under the game (a window manager's kill, `xdotool windowclose`) is only
// seen when a request about it comes back: the server answers with an error that Xlib's default
// handler turns into exit(1). Watched, an error about the game's own window is noted instead, so
// the platform can quit as if the window were closed; errors about anything else go on to the
// handler before. Without X11 (other video drivers, other systems) nothing is ever lost.
class WindowLossWatch {
 public:
  static void Watch(SDL_Window* window);
  // Whether an error about the window came back so far (no request made for it).
  static bool Lost();
  // Asks the server about the window (one round trip): whether it is gone now. The answer also
  // brings the errors of every earlier request, the last swap's among them.
  static bool Check();
  // After the window is destroyed: takes the answers to every call made so far while still
  // watching (Xlib reports errors late, and SDL puts the default handler back as it shuts down),
  // then stops watching.
  static void Flush();
};

}  // namespace engine
