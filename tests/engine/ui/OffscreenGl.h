#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/render/GlDriverPin.h"

// A hidden offscreen window with a GL 3.3 core context, drawing into a colour framebuffer of our
// own (independent of what the offscreen driver offers as a default one). `error` says what failed.
class OffscreenGl {
 public:
  OffscreenGl(int width, int height, const char* title) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      error = SDL_GetError();
      return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
      error = SDL_GetError();
      return;
    }
    engine::PinGlDriver();  // its lasting allocations stay named for the leak checker
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error = "framebuffer incomplete";
    glViewport(0, 0, width, height);
  }
  ~OffscreenGl() {
    if (context) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteTextures(1, &color);
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  std::string error;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint fbo = 0, color = 0;
};
