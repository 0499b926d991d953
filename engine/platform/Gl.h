#pragma once

// The GL entry points of the target: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0
// (WebGL 2) in the browser build. Code that calls what only one of them has checks kGlEs.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kGlEs = true;
#else
inline constexpr bool kGlEs = false;
#endif

}  // namespace engine
