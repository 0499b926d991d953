#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Runtime;
class Platform;
class RenderSystem;
class PhysicsWorld;
class TweenRunner;
class UiSystem;
}  // namespace engine

namespace app {

// Every engine module of one run, created in layer order and torn down in reverse: the platform
// (a window, offscreen, or headless with only the event queue), rendering (or its null backend),
// physics, tweens, the canvases and the bridge from platform input to the canvases' events.
class EngineHost {
 public:
  // Null with *error set when the platform cannot start.
  static std::unique_ptr<EngineHost> Create(engine::Runtime& runtime, const Options& options, std::string* error);
  ~EngineHost();

  bool HasGraphics() const;
  bool IsWindowed() const;   // a real window the player looks at (not offscreen, not headless)
  bool IsOffscreen() const;  // rendering with no display
  bool SaveScreenshot(const std::string& path, std::string* error) const;

 private:
  EngineHost() = default;
  class InputBridge;
  std::unique_ptr<engine::Platform> platform_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::TweenRunner> tweens_;
  std::unique_ptr<engine::UiSystem> ui_;
  std::unique_ptr<InputBridge> input_;
  engine::Runtime* runtime_ = nullptr;
  bool audioOpen_ = false;
};

}  // namespace app
