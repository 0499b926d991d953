#include "app/EngineHost.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlDriverPin.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace app {

// Feeds the canvases' event system from the platform's input once per frame, right after the pump.
class EngineHost::InputBridge : public engine::System {
 public:
  static constexpr int kOrder = engine::Platform::kEventOrder + 10;
  explicit InputBridge(engine::UiSystem& ui) : ui_(ui) {}

  void PollEvents() override {
    // Canvases scale to the drawn area, which follows window resizes.
    engine::Canvas::SetScreenSize(engine::Screen::Width(), engine::Screen::Height());
    engine::PointerState pointer;
    pointer.position = engine::Input::PointerPosition();
    pointer.down = engine::Input::PointerDown();
    pointer.held = engine::Input::PointerHeld();
    pointer.up = engine::Input::PointerUp();
    engine::EventSystem& events = ui_.Events();
    events.Feed(pointer);
    if (const std::string& typed = engine::Input::InputString(); !typed.empty()) events.FeedText(typed);
    FeedKey(engine::Key::Backspace, engine::UiKey::Backspace);
    FeedKey(engine::Key::Delete, engine::UiKey::Delete);
    FeedKey(engine::Key::LeftArrow, engine::UiKey::Left);
    FeedKey(engine::Key::RightArrow, engine::UiKey::Right);
    FeedKey(engine::Key::Home, engine::UiKey::Home);
    FeedKey(engine::Key::End, engine::UiKey::End);
    FeedKey(engine::Key::Return, engine::UiKey::Return);
    FeedKey(engine::Key::Escape, engine::UiKey::Escape);
    // The platform's text entry is on exactly while a text field has the focus.
    const bool wants = events.WantsTextInput();
    if (wants != engine::Input::IsTextInputActive()) {
      if (wants) {
        engine::Input::StartTextInput();
      } else {
        engine::Input::StopTextInput();
      }
    }
  }

 private:
  void FeedKey(engine::Key key, engine::UiKey uiKey) {
    if (engine::Input::GetKeyDown(key)) ui_.Events().FeedKey(uiKey);
  }
  engine::UiSystem& ui_;
};

std::unique_ptr<EngineHost> EngineHost::Create(engine::Runtime& runtime, const Options& options, std::string* error) {
  std::unique_ptr<EngineHost> host(new EngineHost());
  host->runtime_ = &runtime;
  engine::PlatformConfig config;
  config.width = options.width;
  config.height = options.height;
  config.headless = options.headless;
  host->platform_ = engine::Platform::Create(config, error);
  if (!host->platform_) return nullptr;
  host->platform_->Attach(runtime);
  host->render_ = std::make_unique<engine::RenderSystem>(runtime, host->platform_.get());
  // Only the console's object picker reads which renderers are visible: a headless run tests them
  // only while it does.
  if (options.headless) host->render_->SetVisibilityOnDemand(true);
  // Frames go straight to the window, with no copy at the present, unless the run ends with a
  // screenshot: the window's buffer is rasterised upside down, so a few edge pixels would differ
  // from the frame target's, which screenshots have always shown.
  host->render_->SetDrawToWindow(options.screenshot.empty());
  // Sound plays on the device in a window; headless and offscreen runs mix on the frame clock, so
  // the game sounds the same to the audio monitor and nothing reaches the speakers.
  host->audioOpen_ = engine::AudioMixer::Open(host->IsWindowed() ? engine::AudioOutputMode::Auto
                                                                 : engine::AudioOutputMode::FrameClock);
  host->physics_ = std::make_unique<engine::PhysicsWorld>(runtime);
  host->tweens_ = std::make_unique<engine::TweenRunner>(runtime);
  host->ui_ = std::make_unique<engine::UiSystem>(runtime);
  if (host->render_->HasGraphics()) host->ui_->EnableRendering();
#if defined(__SANITIZE_ADDRESS__)
  // The leak check at exit can name the driver's lasting allocations (suppressed in main.cpp) only
  // while its libraries are still loaded.
  if (host->render_->HasGraphics()) engine::PinGlDriver();
#endif
  host->input_ = std::make_unique<InputBridge>(*host->ui_);
  runtime.AddSystem(host->input_.get(), InputBridge::kOrder);
  return host;
}

EngineHost::~EngineHost() {
  if (runtime_ && input_) runtime_->RemoveSystem(input_.get());
  input_.reset();
  ui_.reset();
  tweens_.reset();
  physics_.reset();
  render_.reset();
  if (audioOpen_) engine::AudioMixer::Close();
  if (platform_) platform_->Detach();
  platform_.reset();
}

bool EngineHost::HasGraphics() const { return render_ && render_->HasGraphics(); }

bool EngineHost::IsWindowed() const { return platform_ && platform_->HasGraphics() && !platform_->IsOffscreen(); }

bool EngineHost::IsOffscreen() const { return platform_ && platform_->HasGraphics() && platform_->IsOffscreen(); }

bool EngineHost::SaveScreenshot(const std::string& path, std::string* error) const {
  if (!HasGraphics()) {
    if (error) *error = "no rendering in this run (headless)";
    return false;
  }
  return render_->SaveScreenshot(path, error);
}

}  // namespace app
