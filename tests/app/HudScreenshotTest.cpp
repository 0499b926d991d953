// The HUD as a player sees it, rendered offscreen in the running game: the title screen with its
// progress bar and upgrade cards, and the end screen's card.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/EngineHost.h"
#include "content/SceneRefs.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayerController.h"
#include "meta/UIIncrementalButton.h"
#include "tests/app/GameStart.h"

namespace {

// A screenshot read back, addressed like the canvases: screen pixels from the lower left.
struct Shot {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgb{nullptr, &stbi_image_free};

  explicit Shot(const std::string& path) {
    int channels = 0;
    rgb.reset(stbi_load(path.c_str(), &width, &height, &channels, 3));
  }
  const unsigned char* Pixel(float x, float y) const {
    const int column = static_cast<int>(x), row = height - 1 - static_cast<int>(y);
    return rgb.get() + (static_cast<size_t>(row) * width + column) * 3;
  }
  static int Brightness(const unsigned char* p) { return (p[0] + p[1] + p[2]) / 3; }
};

engine::Rect BoundsOf(engine::GameObject* object) {
  return static_cast<engine::RectTransform&>(object->transform()).GetWorldBounds();
}

class HudScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Level 12 with 10 coins: cards too dear.
    game_ = std::make_unique<GameOnSave>(11, 10, "{}");
    app::Options options;
    std::string error;
    if (!game_->Start(options, &error) || !game_->host->HasGraphics()) {
      GTEST_SKIP() << "no offscreen GL context: " << error;
    }
  }
  void TearDown() override { game_.reset(); }
  void Frames(int n) { game_->Frames(n); }
  Shot Screenshot(const std::string& name) {
    const std::string path = std::string(HUD_SHOT_DIR) + "/" + name;
    std::string error;
    EXPECT_TRUE(game_->host->SaveScreenshot(path, &error)) << error;
    std::printf("screenshot: %s\n", path.c_str());
    return Shot(path);
  }
  engine::GameObject* Find(const char* name) {
    engine::GameObject* object = game_->runtime.FindGameObject(name);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }

  std::unique_ptr<GameOnSave> game_;
};

TEST_F(HudScreenshot, TheTitleScreensProgressBarHasItsTrackAndTheCardsTheirLooks) {
  Frames(2);
  // The Size upgrade bought up to its ceiling: a MAX card beside cards too dear.
  const auto& cards = content::SceneRefs::Current().upgradePanel->Buttons;
  ASSERT_GE(cards.size(), 2u);
  IncrementalDataBase& size = *cards[0]->Incremental();
  size.currentStep->SetValue(size.maxStep);
  ASSERT_TRUE(cards[0]->maxPanel->activeInHierarchy());
  Frames(58);
  const Shot shot = Screenshot("hud_title.png");
  ASSERT_TRUE(shot.rgb);

  // The bar's middle row, left of its end dot: the dark track everywhere, whatever lies behind it.
  const engine::Rect bar = BoundsOf(Find("ProgressBar"));
  int bright = 0, samples = 0;
  for (float x = bar.min.x + 16; x < bar.Max().x - 40; x += 2, ++samples) {
    bright += Shot::Brightness(shot.Pixel(x, bar.Center().y)) > 110;
  }
  EXPECT_EQ(bright, 0) << "of " << samples << " pixels along the track";

  // The Size card at its ceiling shows the gold MAX pill; the Speed card's price is grey, not green
  // (both looked at by their right ends, clear of labels and coins).
  const engine::Rect max = BoundsOf(cards[0]->maxPanel.Get());
  const unsigned char* gold = shot.Pixel(max.Max().x - 14, max.Center().y);
  EXPECT_TRUE(gold[0] > 200 && gold[1] > 150 && gold[2] < 90)
      << int(gold[0]) << "," << int(gold[1]) << "," << int(gold[2]);
  const engine::Rect price = BoundsOf(cards[1]->coinsPanel.Get());
  const unsigned char* grey = shot.Pixel(price.Max().x - 14, price.Center().y);
  EXPECT_LT(std::abs(grey[0] - grey[1]) + std::abs(grey[1] - grey[2]), 30)
      << int(grey[0]) << "," << int(grey[1]) << "," << int(grey[2]);
}

TEST_F(HudScreenshot, TheEndScreensCardIsOpaqueAndItsContinueButtonRound) {
  Frames(2);
  const engine::Vector2 tap = BoundsOf(&content::SceneRefs::Current().startButton->gameObject()).Center();
  game_->Tap(tap);
  Frames(29);
  PlayerController::Instance->ReduceSize(1e6f);  // the level ends
  Frames(90);                                    // the card has popped in
  const Shot shot = Screenshot("hud_end.png");
  ASSERT_TRUE(shot.rgb);

  // Between the distance and the continue button the card is plain white: nothing shows through.
  const engine::Rect card = BoundsOf(Find("Card"));
  const engine::Rect distance = BoundsOf(Find("Distance"));
  const engine::Rect button = BoundsOf(&content::SceneRefs::Current().continueButton->gameObject());
  const float gapY = (distance.min.y + button.Max().y) / 2;
  int seeThrough = 0;
  for (float x = card.min.x + 40; x < card.Max().x - 40; x += 2) {
    const unsigned char* p = shot.Pixel(x, gapY);
    seeThrough += p[0] < 250 || p[1] < 250 || p[2] < 250;
  }
  EXPECT_EQ(seeThrough, 0) << "pixels of the card's gap that are not white";

  // CONTINUE is a pill: its bounding box's corners are the card's white, its left end green.
  const unsigned char* corner = shot.Pixel(button.min.x + 3, button.Max().y - 3);
  EXPECT_GT(Shot::Brightness(corner), 245) << "a flat end would be green here";
  const unsigned char* end = shot.Pixel(button.min.x + 6, button.Center().y);
  EXPECT_TRUE(end[1] > end[0] + 60 && end[1] > end[2] + 60) << int(end[0]) << "," << int(end[1]) << "," << int(end[2]);
}

}  // namespace
