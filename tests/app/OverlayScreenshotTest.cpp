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

TEST(OverlayScreenshot, TheGameWithEveryModuleFullShowsTheThreeGraphs) {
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
  // A developer pins the overlay from the console's performance tab to keep it over the game.
  ToviConsole* console = engine::FindFirstObjectOfType<ToviConsole>();
  ASSERT_NE(console, nullptr);
  PerformanceModule* module = nullptr;
  for (const auto& m : console->modules) {
    if (auto* p = dynamic_cast<PerformanceModule*>(m.Get())) module = p;
  }
  ASSERT_NE(module, nullptr);
  console->SetIsOpen(true);
  console->LinkOf(*module)->toggle->SetIsOn(true);
  console->OnModulePinToggle(true);
  console->SetIsOpen(false);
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

  // The layout of content/PerformanceContent: three 380-unit panels 16 units from the top right.
  const float left = 1080 - 16 - 380 + 10, width = 360;
  const auto colour = [](engine::Color c) {
    return Rgb{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
  };
  // Frame-rate bars in their band colours (which band depends on how fast this machine runs).
  int bars = 0;
  for (engine::Color band : {overlay->GoodFPSColor(), overlay->CautionFPSColor(), overlay->CriticalFPSColor()})
    bars += shot.Count(left, 138, width, 120, colour(band), 40);
  EXPECT_GT(bars, 300) << "frame-rate graph";
  // Memory curves: the reserved curve's colour (the allocated one sits in front of its lower part).
  EXPECT_GT(shot.Count(left, 364, width, 98, colour(overlay->ReservedRamColor()), 50), 200) << "memory graph";
  // The spectrum of a loud sweep: white bars.
  const int white = shot.Count(left, 548, width, 118, Rgb{245, 245, 245}, 12);
  EXPECT_GT(white, 50) << "audio graph";
  EXPECT_LT(white, 4000) << "bars, not a plain white image";
  EXPECT_LT(overlay->MaxDB(), -1.0f);
  EXPECT_GT(overlay->MaxDB(), -20.0f);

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
