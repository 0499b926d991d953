// The world content drawn offscreen the way the game films it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/content/WorldScene.h"
#include "tests/engine/render/GlTestSupport.h"

namespace content {
namespace {

constexpr int kWidth = 180, kHeight = 320;

class WorldRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!scene.Start(true, kWidth, kHeight, &error)) GTEST_SKIP() << "no OpenGL context: " << error;
    engine::PinGlDriver();
    ASSERT_TRUE(scene.render->HasGraphics());
  }
  // Distinct colours at 5 bits per channel, and the share of pixels in the most common one.
  void Measure(size_t& distinct, float& commonest) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(scene.render->ReadPixels(rgba, w, h));
    std::vector<int> counts(1 << 15, 0);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      ++counts[static_cast<size_t>((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3))];
    }
    distinct = 0;
    int most = 0;
    for (int c : counts) {
      distinct += c > 0;
      most = std::max(most, c);
    }
    commonest = static_cast<float>(most) / static_cast<float>(w * h);
  }
  WorldScene scene;
};

TEST_F(WorldRenderTest, EveryLevelOpensOnAColourfulCityNotOneColour) {
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    scene.Build(level);
    scene.Step(3);
    size_t distinct = 0;
    float commonest = 1;
    Measure(distinct, commonest);
    EXPECT_GT(distinct, 200u);
    EXPECT_LT(commonest, 0.3f);
    if (const char* dir = std::getenv("TIDEBREAK_SHOT_DIR")) {
      scene.render->SaveScreenshot(std::string(dir) + "/world_level" + std::to_string(level) + ".png");
    }
    for (engine::GameObject* root : scene.runtime.RootObjects()) engine::DestroyImmediate(root);
  }
}

TEST_F(WorldRenderTest, TheWaveReadsAsBlueGreenWaterWithAWhiteCrest) {
  scene.Build(0);
  scene.Step(3);
  // The wave alone on a dark backdrop: no sea or city to count.
  scene.level->SetActive(false);
  scene.runtime.FindGameObject("Sea")->SetActive(false);
  scene.camera->clearFlags = engine::CameraClearFlags::SolidColor;
  scene.camera->backgroundColor = engine::Color(0.1f, 0.1f, 0.1f, 1);
  engine::RenderSettings::Get().fog = false;
  // Straight down on the wave from above and a little behind: the crest faces the camera.
  const engine::Vector3 w = scene.wave->transform().GetPosition();
  scene.camera->transform().SetPosition(w + engine::Vector3(0, 22, -6));
  scene.camera->transform().LookAt(w + engine::Vector3(0, 0, 1));
  scene.runtime.Step(1.0f / 60);
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(scene.render->ReadPixels(rgba, width, height));
  int water = 0, foam = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
    if (b > r + 40 && g > r + 30) ++water;
    if (r > 215 && g > 225 && b > 225) ++foam;
  }
  if (const char* dir = std::getenv("TIDEBREAK_SHOT_DIR"))
    scene.render->SaveScreenshot(std::string(dir) + "/world_wave.png");
  const int pixels = width * height;
  EXPECT_GT(water, pixels / 20);
  EXPECT_GT(foam, pixels / 200);
}

TEST_F(WorldRenderTest, RushSpeedLinesBurstRoundTheWaveWithoutCoveringIt) {
  scene.Build(0);
  scene.wave->currentSize = 60;
  scene.wave->UpdateWaveSize();
  scene.Step(3);
  scene.wave->ActivateRushMode();
  scene.Step(20);
  ASSERT_GT(scene.wave->speedlines->ParticleCount(), 10);
  // The same frame three times: as it is, without the lines, and without the lines and the wave.
  // The first two differ by the lines alone, the last two by the wave alone.
  const auto frame = [&] {
    scene.render->RenderFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(scene.render->ReadPixels(rgba, w, h));
    return rgba;
  };
  const std::vector<uint8_t> rush = frame();
  if (const char* dir = std::getenv("TIDEBREAK_SHOT_DIR"))
    scene.render->SaveScreenshot(std::string(dir) + "/world_rush.png");
  scene.wave->speedlines->Clear();
  const std::vector<uint8_t> noLines = frame();
  scene.wave->skinnedMeshRenderer->SetEnabled(false);
  const std::vector<uint8_t> noWave = frame();
  ASSERT_EQ(rush.size(), noLines.size());
  const auto differs = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t i) {
    return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
  };
  int lines = 0, linesOverWave = 0, wave = 0;
  for (size_t i = 0; i + 3 < rush.size(); i += 4) {
    const bool onWave = differs(noLines, noWave, i);
    wave += onWave;
    if (differs(rush, noLines, i)) {
      ++lines;
      linesOverWave += onWave;
    }
  }
  EXPECT_GT(wave, kWidth * kHeight / 20) << "the wave is in view";
  EXPECT_GT(lines, kWidth * kHeight / 100) << "the lines show";
  EXPECT_LT(linesOverWave, lines / 10) << "the lines frame the wave";
}

}  // namespace
}  // namespace content
