// The running game, rendered offscreen, with the performance overlay's three modules FULL: the
// picture must show each graph in its own colours.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/EngineHost.h"
#include "console/core/ModuleLink.h"
#include "console/core/PerformanceModule.h"
#include "console/core/ToviConsole.h"
#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_FrameClock.h"
#include "content/Content.h"
#include "content/PerformanceContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/render/GlTestSupport.h"

namespace {

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& path) { data_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 3); }
  ~Picture() { stbi_image_free(data_); }
  bool Loaded() const { return data_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const {  // from the top left
    const unsigned char* p = data_ + (static_cast<size_t>(y) * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // Pixels of the canvas rectangle (1080 x 1920 units, from the top left) near a colour.
  int Count(float left, float top, float width, float height, Rgb colour, int tolerance) const {
    const float scale = static_cast<float>(width_) / 1080.0f;
    int n = 0;
    for (int y = static_cast<int>(top * scale); y < static_cast<int>((top + height) * scale); ++y) {
      for (int x = static_cast<int>(left * scale); x < static_cast<int>((left + width) * scale); ++x) {
        const Rgb p = At(x, y);
        n += std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
             std::abs(p.b - colour.b) <= tolerance;
      }
    }
    return n;
  }

 private:
  unsigned char* data_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Where an object's rectangle is in the picture, in the Count's units (1080 wide, from the top left).
struct Area {
  float left, top, width, height;
};
Area AreaOf(const engine::Transform& t, const Picture& shot) {
  const engine::Rect r = static_cast<const engine::RectTransform&>(t).GetWorldBounds();  // screen pixels, y up
  const float toUnits = 1080.0f / static_cast<float>(shot.Width());
  return {r.min.x * toUnits, (static_cast<float>(shot.Height()) - r.Max().y) * toUnits, r.size.x * toUnits,
          r.size.y * toUnits};
}
engine::Rect BoundsOf(engine::Runtime& runtime, const char* name) {
  engine::GameObject* o = runtime.FindGameObject(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? static_cast<engine::RectTransform&>(o->transform()).GetWorldBounds() : engine::Rect{};
}

// A developer pins the overlay from the console's performance tab to keep it over the game.
PerformanceModule* PinOverlay() {
  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  if (!console) return nullptr;
  PerformanceModule* module = nullptr;
  for (const auto& m : console->modules) {
    if (auto* p = dynamic_cast<PerformanceModule*>(m.Get())) module = p;
  }
  if (!module) return nullptr;
  console->SetIsOpen(true);
  console->LinkOf(*module)->toggle->SetIsOn(true);
  console->OnModulePinToggle(true);
  console->SetIsOpen(false);
  return module;
}

// The test steps frames by hand, as fast as the machine allows: on the wall clock, a loaded machine
// makes some frames many times slower than their neighbours, and the frame-rate bars, drawn against
// the highest rate in view, shrink to slivers. The engine's fixed 60 frames a second draws every bar
// at full height in one band colour, however busy the machine is.
struct EngineFrameTime {
  EngineFrameTime() { Performance_FrameClock::SetSource(Performance_FrameClock::Source::EngineTime); }
  ~EngineFrameTime() { Performance_FrameClock::SetSource(Performance_FrameClock::Source::WallClock); }
};

TEST(OverlayScreenshot, TheGameWithEveryModuleFullShowsTheThreeGraphs) {
  const EngineFrameTime frameTime;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Runtime runtime;
  app::Options options;
  std::string error;
  std::unique_ptr<app::EngineHost> host = app::EngineHost::Create(runtime, options, &error);
  if (!host || !host->HasGraphics()) GTEST_SKIP() << "no offscreen GL context: " << error;

  content::RegisterScenes();
  engine::SceneManager::LoadSceneNow(0);
  runtime.Step(1.0f / 60);
  PerformanceManager* overlay = content::PerformanceOverlay();
  ASSERT_NE(overlay, nullptr) << "the overlay comes with the first scene";
  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  PerformanceModule* module = PinOverlay();
  ASSERT_NE(module, nullptr);
  // Something to hear: a listener on the main camera and a loud tone.
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  if (!camera->GetComponent<engine::AudioListener>()) camera->gameObject().AddComponent<engine::AudioListener>();
  auto* speaker = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  speaker->clip = engine::AudioClip::Create("tone", engine::AudioSynth::Sweep(300, 8000, 1.0f, 0.8f), 1,
                                            engine::AudioMixer::kSampleRate);
  speaker->loop = true;
  speaker->Play();
  overlay->SetFindAudioListenerInCameraIfNull(PerformanceManager::LookForAudioListener::ALWAYS);
  overlay->SetPreset(PerformanceManager::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
  for (int i = 0; i < 180; ++i) runtime.Step(1.0f / 60);

  const std::string path = std::string(OVERLAY_SHOT_DIR) + "/overlay_full.png";
  ASSERT_TRUE(host->SaveScreenshot(path, &error)) << error;
  std::printf("screenshot: %s\n", path.c_str());
  Picture shot(path);
  ASSERT_TRUE(shot.Loaded());

  const auto colour = [](engine::Color c) {
    return Rgb{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
  };
  const auto graph = [&](const char* module) {
    engine::Transform* area = overlay->transform().Find(module)->Find("Graph");
    EXPECT_NE(area, nullptr) << module;
    return AreaOf(*area, shot);
  };
  const auto count = [&](Area a, Rgb c, int tolerance) { return shot.Count(a.left, a.top, a.width, a.height, c, tolerance); };
  // Frame-rate bars in their band colours.
  int bars = 0;
  for (engine::Color band : {overlay->GoodFPSColor(), overlay->CautionFPSColor(), overlay->CriticalFPSColor()})
    bars += count(graph("FPS"), colour(band), 40);
  EXPECT_GT(bars, 300) << "frame-rate graph";
  // Memory curves: the reserved curve's colour (the allocated one sits in front of its lower part).
  EXPECT_GT(count(graph("RAM"), colour(overlay->ReservedRamColor()), 50), 200) << "memory graph";
  // The spectrum of a loud sweep: white bars.
  const int white = count(graph("Audio"), Rgb{245, 245, 245}, 12);
  EXPECT_GT(white, 50) << "audio graph";
  EXPECT_LT(white, 4000) << "bars, not a plain white image";
  EXPECT_LT(overlay->MaxDB(), -1.0f);
  EXPECT_GT(overlay->MaxDB(), -20.0f);

  // Clear of the HUD: below the money counter and the progress bar with its end dot.
  const engine::Rect fps = static_cast<engine::RectTransform&>(*overlay->transform().Find("FPS")).GetWorldBounds();
  for (const char* hud : {"Money", "ProgressBar", "Goal"}) {
    EXPECT_LE(fps.Max().y, BoundsOf(runtime, hud).min.y + 0.5f) << "the overlay covers the HUD's " << hud;
  }
  // A dark panel behind the figures: between the frame-rate value and its label, no text.
  const engine::Rect value =
      static_cast<engine::RectTransform&>(*overlay->transform().Find("FPS")->Find("MS Label")).GetWorldBounds();
  const Rgb behind = shot.At(static_cast<int>(value.Max().x) + 2, shot.Height() - static_cast<int>(value.Center().y));
  EXPECT_LT(behind.r + behind.g + behind.b, 3 * 90) << "the figures read over a dark panel";

  // The console open on its performance tab draws the same overlay inside its window.
  console->SetIsOpen(true);
  console->LinkOf(*module)->toggle->SetIsOn(true);
  for (int i = 0; i < 30; ++i) runtime.Step(1.0f / 60);
  const std::string inTab = std::string(OVERLAY_SHOT_DIR) + "/overlay_in_console.png";
  ASSERT_TRUE(host->SaveScreenshot(inTab, &error)) << error;
  std::printf("screenshot: %s\n", inTab.c_str());
  Picture tab(inTab);
  ASSERT_TRUE(tab.Loaded());
  const engine::Rect area = static_cast<engine::RectTransform&>(module->transform()).GetWorldBounds();
  const float toUnits = 1080.0f / static_cast<float>(tab.Width());  // world units are screen pixels
  const float top = (static_cast<float>(tab.Height()) - area.Max().y) * toUnits;
  int shown = 0;
  for (engine::Color band : {overlay->GoodFPSColor(), overlay->CautionFPSColor(), overlay->CriticalFPSColor()})
    shown += tab.Count(area.min.x * toUnits, top, area.size.x * toUnits, area.size.y * toUnits, colour(band), 40);
  EXPECT_GT(shown, 300) << "frame-rate graph inside the tab";
  EXPECT_GT(tab.Count(area.min.x * toUnits, top, area.size.x * toUnits, area.size.y * toUnits,
                      colour(overlay->ReservedRamColor()), 50),
            200)
      << "memory graph inside the tab";
  console->SetIsOpen(false);
}

}  // namespace

namespace {

// In landscape the pinned overlay keeps its size next to the HUD: clear of the HUD's top controls,
// inside the screen, and no wider than a fifth of it.
TEST(OverlayScreenshot, InLandscapeThePinnedOverlayStaysSmallAndClearOfTheHud) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Runtime runtime;
  app::Options options;
  options.width = 960;
  options.height = 540;
  std::string error;
  std::unique_ptr<app::EngineHost> host = app::EngineHost::Create(runtime, options, &error);
  if (!host || !host->HasGraphics()) GTEST_SKIP() << "no offscreen GL context: " << error;
  content::RegisterScenes();
  engine::SceneManager::LoadSceneNow(0);
  runtime.Step(1.0f / 60);
  PerformanceManager* overlay = content::PerformanceOverlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(PinOverlay(), nullptr);
  overlay->SetPreset(PerformanceManager::ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL);
  for (int i = 0; i < 10; ++i) runtime.Step(1.0f / 60);
  const std::string path = std::string(OVERLAY_SHOT_DIR) + "/overlay_landscape.png";
  ASSERT_TRUE(host->SaveScreenshot(path, &error)) << error;
  std::printf("screenshot: %s\n", path.c_str());

  engine::Rect all{};
  bool first = true;
  for (const char* module : {"FPS", "RAM", "Audio"}) {
    const engine::Rect r = static_cast<engine::RectTransform&>(*overlay->transform().Find(module)).GetWorldBounds();
    if (first) all = r;
    const engine::Vector2 lo = glm::min(all.min, r.min), hi = glm::max(all.Max(), r.Max());
    all = engine::Rect{lo, hi - lo};
    first = false;
  }
  for (const char* hud : {"Money", "ProgressBar", "Goal"}) {
    EXPECT_LE(all.Max().y, BoundsOf(runtime, hud).min.y + 0.5f) << "the overlay covers the HUD's " << hud;
  }
  EXPECT_GE(all.min.y, 0) << "the overlay runs off the bottom of the screen";
  EXPECT_LE(all.size.x, 960.0f / 5) << "the overlay takes too much of the screen's width";
}

}  // namespace
