// render_demo_shot [out.png] [frames]: renders the demo scene offscreen and writes the last frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/RenderDemo.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "render_demo.png";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 90;
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Runtime runtime;
  std::string error;
  auto platform = engine::Platform::Create(engine::PlatformConfig{}, &error);
  if (!platform) {
    std::fprintf(stderr, "render_demo_shot: %s\n", error.c_str());
    return 1;
  }
  platform->Attach(runtime);
  int code = 0;
  {
    // The inner block ends the render system's life before Detach, while the platform it points to
    // is still attached.
    engine::RenderSystem render(runtime, platform.get());
    content::BuildRenderDemo();
    for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60);
    if (!render.SaveScreenshot(out, &error)) {
      std::fprintf(stderr, "render_demo_shot: %s\n", error.c_str());
      code = 1;
    } else {
      std::printf("%s: %d draw calls, %d renderers drawn\n", out.c_str(), render.Stats().drawCalls,
                  render.Stats().renderersDrawn);
    }
  }
  platform->Detach();
  return code;
}
