// The title screen of the running game, tapped through the platform's event queue as a finger
// would: its controls answer their own taps and never start the level; the upgrade cards say
// what the player can buy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "app/EngineHost.h"
#include "content/Environment.h"
#include "content/SceneRefs.h"
#include "data/Extensions.h"
#include "engine/core/Engine.h"
#include "engine/mesh/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/CameraManager.h"
#include "game/Destroyable.h"
#include "game/PlayerController.h"
#include "game/UIManager.h"
#include "meta/UIIncrementalButton.h"
#include "tests/app/GameStart.h"
#include "ui/VibrationButton.h"

namespace {

class TitleScreen : public testing::Test {
 protected:
  // A saved game: level 12 to play, `money` coins, the Size upgrade at `sizeStep`.
  void Launch(int money, int sizeStep) {
    game_.reset();  // one game at a time: a new save takes over the data folder
    game_ = std::make_unique<GameOnSave>(11, money, R"({"SizeStep":)" + std::to_string(sizeStep) + "}");
    app::Options options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(game_->Start(options, &error)) << error;
    Frames(3);
  }
  void TearDown() override { game_.reset(); }
  void Frames(int n) { game_->Frames(n); }
  void Tap(engine::Vector2 at) { game_->Tap(at); }
  static engine::Vector2 CentreOf(const engine::Component& c) {
    return static_cast<const engine::RectTransform&>(c.transform()).GetWorldBounds().Center();
  }
  bool LevelStarted() const {
    return PlayerController::Instance->canMove ||
           !content::SceneRefs::Current().startButton->gameObject().activeInHierarchy();
  }
  UIIncrementalButton& Card(size_t i) { return *content::SceneRefs::Current().upgradePanel->Buttons.at(i); }
  // The card's turn about the screen's axis, in degrees either way.
  static float Tilt(const engine::Component& c) {
    const float z = c.transform().GetLocalEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  static std::string TextOf(const engine::Text* t) { return t ? t->GetText() : "(none)"; }
  engine::Runtime& Runtime() { return game_->runtime; }

 private:
  std::unique_ptr<GameOnSave> game_;
};

TEST_F(TitleScreen, TheVibrationToggleTogglesAndNeverStartsTheLevel) {
  Launch(10, 0);
  auto* toggle = engine::FindFirstObjectOfType<VibrationButton>();
  ASSERT_NE(toggle, nullptr);
  Tap(CentreOf(*toggle));
  EXPECT_EQ(Extensions::Get(Datakeys::UsingVibrations), 0);
  EXPECT_FALSE(engine::Haptics::IsEnabled());
  EXPECT_FALSE(LevelStarted());
  Tap(CentreOf(*toggle));
  EXPECT_EQ(Extensions::Get(Datakeys::UsingVibrations), 1);
  EXPECT_FALSE(LevelStarted());
  // A tap on the city still starts it.
  Tap(CentreOf(*content::SceneRefs::Current().startButton));
  EXPECT_TRUE(LevelStarted());
}

TEST_F(TitleScreen, TheLevelNumberAndTheUpgradesInThePlayersTerms) {
  Launch(10, 0);
  engine::GameObject* level = Runtime().FindGameObject("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(TextOf(level->GetComponentInChildren<engine::Text>()), "LEVEL 12");
  UIIncrementalButton& size = Card(0);
  EXPECT_EQ(size.incrementalValue->GetText(), "100%");
  EXPECT_EQ(size.incrementalNextIncrease->GetText(), "+30%");
  EXPECT_EQ(Card(1).incrementalValue->GetText(), "100%");
  EXPECT_EQ(Card(1).incrementalNextIncrease->GetText(), "+20%");
}

// 10 coins do not buy a Size step: the price looks disabled, and a tap on the card shakes it and
// gives the failure pulse, buys nothing and does not start the level.
TEST_F(TitleScreen, ATapOnAnUnaffordableCardAnswersWithAShakeAndTheFailurePulse) {
  Launch(10, 0);
  UIIncrementalButton& size = Card(0);
  EXPECT_FALSE(size.button->IsInteractable());
  EXPECT_EQ(size.incrementalPrice->color, size.unaffordablePriceColor);
  const int failures = engine::Haptics::PulseCount(engine::HapticPulse::Failure);
  Tap(CentreOf(size));
  EXPECT_EQ(engine::Haptics::PulseCount(engine::HapticPulse::Failure), failures + 1);
  float widest = 0;
  for (int i = 0; i < 12; ++i, Frames(1)) widest = std::max(widest, std::abs(Tilt(size)));
  EXPECT_GT(widest, 3) << "shaking";
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 10);
  EXPECT_EQ(size.Incremental()->CurrentStep(), 0);
  EXPECT_FALSE(LevelStarted());
  Frames(30);
  EXPECT_NEAR(Tilt(size), 0, 1e-3f) << "at rest again";
}

// A tap that just misses a card, in the gap between two of them, is not a tap on the city: it
// must not start the level (which would take the upgrade away until the next title screen).
TEST_F(TitleScreen, ATapBetweenTwoCardsDoesNotStartTheLevel) {
  Launch(10, 0);
  const engine::Rect left = static_cast<engine::RectTransform&>(Card(0).transform()).GetWorldBounds();
  const engine::Rect right = static_cast<engine::RectTransform&>(Card(1).transform()).GetWorldBounds();
  ASSERT_LT(left.Max().x, right.min.x) << "the cards stand apart";
  Tap({(left.Max().x + right.min.x) / 2, left.Center().y});
  EXPECT_FALSE(LevelStarted());
  Tap({left.Center().x, left.min.y - 4});  // just below a card
  EXPECT_FALSE(LevelStarted());
}

// A rich player's money and a big level's coins stay inside their boxes (the money pill, the end
// screen's coins won).
TEST_F(TitleScreen, BigAmountsOfMoneyFitTheirBoxes) {
  Launch(1234567, 0);
  auto* hud = engine::FindFirstObjectOfType<UIManager>();
  ASSERT_NE(hud, nullptr);
  const auto expectFits = [](const engine::Text& text) {
    const float room = static_cast<const engine::RectTransform&>(text.transform()).GetRect().size.x;
    EXPECT_LE(text.PreferredWidth(), room + 0.5f) << text.GetText() << " runs out of its box";
  };
  ASSERT_EQ(hud->playerCoinsTexts.at(0)->GetText(), "1234567");
  expectFits(*hud->playerCoinsTexts.at(0));
  // A level that paid millions, then its end screen.
  Tap(CentreOf(*content::SceneRefs::Current().startButton));
  ASSERT_TRUE(LevelStarted());
  Extensions::Set(Datakeys::CoinsInLevel, 2345678);
  PlayerController::Instance->ReduceSize(1e6f);
  Frames(90);
  ASSERT_EQ(hud->coinsWonText->GetText(), "+2345678");
  expectFits(*hud->coinsWonText);
  expectFits(*hud->playerCoinsTexts.at(0));
}

// At its ceiling the Size card shows MAX and takes no tap, however rich the player.
TEST_F(TitleScreen, AtTheCeilingTheCardShowsMaxAndATapDoesNothing) {
  Launch(1000000, 0);
  UIIncrementalButton& size = Card(0);
  IncrementalDataBase& record = *size.Incremental();
  ASSERT_GT(record.maxStep, 0) << "the Size upgrade has a ceiling";
  record.currentStep->SetValue(record.maxStep);  // bought up to it
  ASSERT_TRUE(record.IsAtMaxStep());
  EXPECT_TRUE(size.maxPanel->activeInHierarchy());
  EXPECT_FALSE(size.coinsPanel->activeInHierarchy());
  EXPECT_FALSE(size.button->IsInteractable());
  EXPECT_EQ(size.incrementalNextIncrease->GetText(), "");
  const int failures = engine::Haptics::PulseCount(engine::HapticPulse::Failure);
  Tap(CentreOf(size));
  EXPECT_EQ(record.CurrentStep(), record.maxStep);
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 1000000);
  EXPECT_EQ(engine::Haptics::PulseCount(engine::HapticPulse::Failure), failures);
  EXPECT_FALSE(LevelStarted());
  // The speed card beside it still buys.
  Tap(CentreOf(Card(1)));
  EXPECT_EQ(Card(1).Incremental()->CurrentStep(), 1);
}

// The menu view shows the wave at every size: at the Size ceiling the orbiting camera stands
// outside the wave instead of inside it, and nearer than the fog's end, where it would vanish.
TEST_F(TitleScreen, TheMenuCameraShowsEvenTheBiggestWave) {
  for (int sizeStep : {0, 30}) {
    SCOPED_TRACE("Size step " + std::to_string(sizeStep));
    Launch(0, sizeStep);
    Frames(90);
    const engine::Vector3 eye = engine::FindFirstObjectOfType<engine::Camera>()->transform().GetPosition();
    const PlayerController& wave = *PlayerController::Instance;
    const engine::Bounds body = wave.skinnedMeshRenderer->GetBounds();
    EXPECT_FALSE(body.Contains(eye)) << "the camera is inside the wave";
    EXPECT_LT(glm::length(eye - wave.transform().GetPosition()), content::Environment::kFogEnd);
  }
}

}  // namespace

namespace {

// Once the level runs, the wave's impacts reach the game's camera rig: a break with a camera
// shake shakes it briefly, the wave's death ends the long shake of the obstacle it died on.
TEST_F(TitleScreen, AfterTheStartTheWavesImpactsShakeTheCamera) {
  Launch(10, 0);
  Tap(CentreOf(*content::SceneRefs::Current().startButton));
  ASSERT_TRUE(LevelStarted());
  Frames(2);
  auto* camera = engine::FindFirstObjectOfType<CameraManager>();
  ASSERT_NE(camera, nullptr);
  engine::GameObject* building = engine::GameObject::Create("ShakingBuilding");
  building->layer = 8;
  auto* destroyable = building->AddComponent<Destroyable>();
  destroyable->makeCameraShake = true;
  PlayerController::Instance->OnElementDestroyed(*building);
  EXPECT_GT(camera->currentShakeTimer, 0) << "a short shake";
  Frames(30);
  EXPECT_EQ(camera->currentShakeTimer, 0);
}

}  // namespace
