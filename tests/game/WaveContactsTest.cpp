// The wave's contacts: breaks and the combo, rush mode, obstacles and the damage blink, land.
#include <gtest/gtest.h>

#include "ContactScene.h"
#include "game/Obstacle.h"
#include "game/SwimingCharacter.h"

using namespace engine;

namespace {
void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class WaveContacts : public ContactScene {
 protected:
  Material& WaveMaterial() { return *wave->ownMaterial; }
  // Starts the level with a wave that stays where it is, so that placed objects stay in touch.
  void StartStill() {
    wave->speedBaseMultiplier = 0;
    wave->OnGameStarting();
  }
  Coin* Pop() { return hud->currentCoin.Get(); }
  // One combo step: something broke before this frame.
  void ComboStep() {
    wave->ObstacleDestroyed();
    Steps(1);
  }
  GameObject* ObstacleBlock(float rate = 50) {
    GameObject* rock = Block(9, "rock");
    rock->AddComponent<Obstacle>()->decreaseSizeMultiplier = rate;
    return rock;
  }
};
}  // namespace

TEST_F(WaveContacts, BreaksInOneFrameMakeOneComboStepButArePaidEach) {
  Load();
  wave->OnGameStarting();
  std::vector<GameObject*> buildings;
  for (int i = 0; i < 5; ++i) buildings.push_back(Building({40.0f + 5 * i, 0, 0}));
  Steps(1);
  const float before = wave->currentSize;

  for (GameObject* b : buildings) Break(*b);
  EXPECT_EQ(CoinsInLevel(), 10);                  // five buildings of one coin, worth 2 each
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 1);  // one crash for the frame's breaks
  Steps(1);
  EXPECT_EQ(wave->currentCombo, 1);
  EXPECT_NEAR(wave->currentSize, before - 10 * kDt + 0.33f, 1e-4f);
  EXPECT_EQ(hud->comboText->GetText(), "Combo\nx1");
  ASSERT_NE(Pop(), nullptr);
  EXPECT_EQ(Pop()->valueText->GetText(), "+10");

  // The notification repeated for a broken building pays nothing more.
  FractureBase::OnObjectBroken.Invoke(*buildings[0]);
  Steps(1);
  EXPECT_EQ(CoinsInLevel(), 10);
  EXPECT_EQ(wave->currentCombo, 1);
}

// A wave breaking something every frame gains the same size in a second of play whatever the frame
// rate, from 60 frames a second up: a faster display used to grow it without end.
TEST_F(WaveContacts, ASecondOfBreaksGivesTheSameComboAtAnyFrameRate) {
  int combo60 = -1;
  for (int fps : {60, 144, 240}) {
    SCOPED_TRACE(fps);
    Load();
    wave->speedBaseMultiplier = 0;
    wave->waveDecreasingRatio = 0;
    wave->OnGameStarting();
    Steps(1);
    const float dt = 1.0f / static_cast<float>(fps);
    for (int frame = 0; frame < fps; ++frame) {
      wave->ObstacleDestroyed();
      StepBy(dt);
    }
    if (combo60 < 0) combo60 = wave->currentCombo;
    EXPECT_NEAR(wave->currentCombo, 60, 2);
    EXPECT_NEAR(wave->currentCombo, combo60, 1);
  }
}

TEST_F(WaveContacts, ReportsThatAreNotUnbrokenDestroyablesAreIgnored) {
  Load();
  wave->OnGameStarting();
  GameObject* wrongLayer = Building({40, 0, 0});
  wrongLayer->layer = 9;
  GameObject* plain = GameObject::Create("no destroyable");
  plain->layer = 8;
  FractureBase::OnObjectBroken.Invoke(*wrongLayer);
  FractureBase::OnObjectBroken.Invoke(*plain);
  Steps(1);
  EXPECT_EQ(CoinsInLevel(), 0);
  EXPECT_EQ(wave->currentCombo, 0);
  EXPECT_FALSE(wrongLayer->GetComponent<Destroyable>()->IsDestroyed());
}

TEST_F(WaveContacts, RushStartsAtStep26AndItsEndSetsTheNextThreshold) {
  Load();
  wave->OnGameStarting();
  for (int step = 1; step <= 25; ++step) ComboStep();
  EXPECT_FALSE(wave->isInRushMode);
  ComboStep();
  ASSERT_TRUE(wave->isInRushMode);
  EXPECT_EQ(wave->currentCombo, 26);
  EXPECT_EQ(WaveMaterial().GetTexture(Material::kBaseMap), rainbowTexture);
  EXPECT_EQ(WaveMaterial().GetTextureScale(Material::kBaseMap), Vector2(4, 4));
  EXPECT_EQ(WaveMaterial().GetTexture(Material::kEmissionMap), nullptr);
  EXPECT_FALSE(WaveMaterial().IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(WaveMaterial().globalIlluminationFlags, MaterialGlobalIlluminationFlags::EmissiveIsBlack);
  EXPECT_TRUE(speedlines->IsPlaying());
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 1);  // the rush sound

  // Double speed, the multiplier up to 2 after 0.2 s, and no steady shrink during the rush.
  const float z = wave->transform().GetPosition().z;
  const float size = wave->currentSize;
  Seconds(0.2f);
  EXPECT_NEAR(wave->transform().GetPosition().z - z, 10 * 2 * 0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(wave->currentSizeMultiplierRushMode, 2);
  EXPECT_FLOAT_EQ(wave->currentSize, size);
  EXPECT_NEAR(wave->GetSizeRatio(), 2 * size / 100, 1e-5f);

  // A step every 0.2 s keeps the combo alive: it reaches 40 just before the rush runs out (3 s).
  int rushFrames = 10;
  while (wave->isInRushMode) {
    if (rushFrames % 10 == 0 && wave->currentCombo < 40) wave->ObstacleDestroyed();
    Steps(1);
    ++rushFrames;
  }
  EXPECT_NEAR(rushFrames * kDt, 3, 2 * kDt);
  EXPECT_EQ(wave->currentCombo, 40);
  EXPECT_EQ(wave->amountComboForRushMode, 65);
  EXPECT_EQ(WaveMaterial().GetTexture(Material::kBaseMap), normalTexture);
  EXPECT_EQ(WaveMaterial().GetTextureScale(Material::kBaseMap), Vector2(2, 2));
  EXPECT_EQ(WaveMaterial().GetTexture(Material::kEmissionMap), emissionTexture);
  EXPECT_TRUE(WaveMaterial().IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(WaveMaterial().globalIlluminationFlags, MaterialGlobalIlluminationFlags::RealtimeEmissive);
  EXPECT_FALSE(speedlines->IsEmitting());
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(wave->currentSizeMultiplierRushMode, 1);

  while (wave->currentCombo < 65) ComboStep();
  EXPECT_FALSE(wave->isInRushMode);
  ComboStep();
  EXPECT_TRUE(wave->isInRushMode);
  EXPECT_EQ(wave->currentCombo, 66);
}

TEST_F(WaveContacts, AnExpiredComboNeeds26StepsAgain) {
  Load();
  wave->OnGameStarting();
  for (int step = 1; step <= 20; ++step) ComboStep();
  Seconds(1.9f);
  EXPECT_EQ(wave->currentCombo, 20);
  Seconds(0.2f);
  EXPECT_EQ(wave->currentCombo, 0);
  EXPECT_EQ(wave->amountComboForRushMode, 25);
  Seconds(0.3f);
  EXPECT_EQ(hud->comboTextHolder->GetLocalScale(), Vector3(0));  // the HUD hid the combo

  for (int step = 1; step <= 25; ++step) ComboStep();
  EXPECT_FALSE(wave->isInRushMode);
  ComboStep();
  EXPECT_TRUE(wave->isInRushMode);
}

TEST_F(WaveContacts, AnObstacleShrinksShakesAndBlinksOutsideARushAndDoesNothingInOne) {
  for (bool rush : {false, true}) {
    SCOPED_TRACE(rush);
    Load();
    StartStill();
    if (rush) wave->ActivateRushMode();
    Steps(1);
    const float size = wave->currentSize;
    GameObject* rock = ObstacleBlock();
    Seconds(0.2f);
    Obstacle* obstacle = rock->GetComponent<Obstacle>();
    if (rush) {
      EXPECT_FALSE(obstacle->currentlyCollided);
      EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 10);
      EXPECT_FALSE(camera->isLongShaking);
      EXPECT_FALSE(wave->isDamageBlinking);
      EXPECT_FLOAT_EQ(wave->currentSize, size);
    } else {
      EXPECT_TRUE(obstacle->currentlyCollided);
      EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 50);
      EXPECT_TRUE(camera->isLongShaking);
      EXPECT_TRUE(wave->isDamageBlinking);
      EXPECT_NEAR(wave->currentSize, size - 50 * 0.2f, 0.5f * 50 * kDt);
    }
  }
}

TEST_F(WaveContacts, AContactDuringTheBlinkRestartsTheShrinkTimeoutButNotTheBlink) {
  Load();
  StartStill();
  const Color start = WaveMaterial().GetColor(Material::kEmissionColor);
  GameObject* rock = ObstacleBlock(80);
  Steps(1);  // touched in this frame's physics step
  rock->SetActive(false);
  ASSERT_TRUE(wave->isDamageBlinking);
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 1);  // the hit
  EXPECT_TRUE(WaveMaterial().IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(WaveMaterial().globalIlluminationFlags, MaterialGlobalIlluminationFlags::RealtimeEmissive);
  Seconds(0.1f);  // red after 0.1 s, held for 0.1 s
  ExpectColor(WaveMaterial().GetColor(Material::kEmissionColor), Color::Red());
  // 0.1 s after the last contact the obstacle's rate and the long shake end.
  EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 10);
  EXPECT_FALSE(camera->isLongShaking);

  Seconds(0.36f);  // 0.48 s in: fading back
  rock->SetActive(true);
  Steps(1);
  rock->SetActive(false);
  EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 80);
  EXPECT_TRUE(camera->isLongShaking);
  EXPECT_EQ(AudioMixer::PlayingVoiceCount(), 0);  // no second hit: no second blink
  Seconds(0.12f);
  EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 10);

  Seconds(0.3f);  // 0.92 s: back to the start colour, waiting
  ExpectColor(WaveMaterial().GetColor(Material::kEmissionColor), start);
  EXPECT_TRUE(wave->isDamageBlinking);
  Seconds(0.36f);  // 1.28 s: the blink of the first contact is over; the second one made none
  EXPECT_FALSE(wave->isDamageBlinking);
}

TEST_F(WaveContacts, LandPaysACoinEveryQuarterSecondOfContactOnLand) {
  Load();
  wave->OnGameStarting();
  Seconds(0.12f);  // the wave's solid body has its first baked mesh
  GameObject* land = GameObject::Create("land");
  land->layer = 10;
  land->transform().SetPosition({0, 0.5f, 20});
  land->AddComponent<BoxCollider>()->SetSize({4, 1, 60});
  struct Check {
    float at;
    int coins;
  };
  float now = 0;
  for (Check check : {Check{0.1f, 2}, {0.35f, 4}, {0.6f, 6}, {0.85f, 8}, {1.05f, 10}}) {
    Seconds(check.at - now);
    now = check.at;
    EXPECT_EQ(CoinsInLevel(), check.coins) << check.at;
  }
  land->SetActive(false);  // contact from 0 to 1.05 s: payments at 0, 0.25, 0.5, 0.75 and 1 s
  Seconds(1);
  EXPECT_EQ(CoinsInLevel(), 10);
  EXPECT_FALSE(wave->onLand);
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Light), 5);  // 0.25 s after each payment
  EXPECT_EQ(wave->currentCombo, 5);
  ASSERT_NE(Pop(), nullptr);
  EXPECT_EQ(Pop()->valueText->GetText(), "+10");  // five pops of one coin
  EXPECT_FALSE(wave->isDamageBlinking);

  // Land again later starts a new reward.
  land->SetActive(true);
  Steps(1);
  EXPECT_EQ(CoinsInLevel(), 12);
}

TEST_F(WaveContacts, LandOnWaterShrinksAtTheNormalRateAndPaysNothing) {
  Load({.water = true});
  StartStill();
  Seconds(2);
  ASSERT_NEAR(wave->currentSize, 10, 0.2f);
  GameObject* land = Block(10, "land");
  Steps(1);
  const float size = wave->currentSize;
  Seconds(0.5f);
  EXPECT_TRUE(wave->isShrinking);
  EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 10);
  EXPECT_NEAR(wave->currentSize, size - 10 * 0.5f, 0.05f);
  EXPECT_EQ(CoinsInLevel(), 0);
  EXPECT_FALSE(wave->onLand);
  EXPECT_TRUE(wave->isDamageBlinking);

  land->SetActive(false);
  Seconds(0.14f);
  EXPECT_FALSE(wave->isShrinking);  // growing again 0.1 s after the last contact
  EXPECT_FALSE(camera->isLongShaking);
}

// A break after the wave's death pays until the level end banks the level's coins (in the game
// both come in the same frame), and nothing after it.
TEST_F(WaveContacts, AfterDeathSwimmersAreIgnoredAndBreaksPayUntilTheLevelEnd) {
  Load();
  wave->OnGameStarting();
  GameObject* swimmer = GameObject::Create("swimmer");
  swimmer->layer = 8;
  swimmer->transform().SetPosition({40, 0, 0});
  swimmer->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  auto* catchable = swimmer->AddComponent<SwimingCharacter>();
  GameObject* building = Building({60, 0, 0});
  Steps(1);

  wave->ReduceSize(1000);
  ASSERT_FALSE(wave->canMove);
  swimmer->transform().SetPosition(wave->transform().GetPosition() + Vector3(0, 1, 0));
  Steps(3);
  EXPECT_FALSE(catchable->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 0);

  Break(*building);
  EXPECT_TRUE(building->GetComponent<Destroyable>()->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 2);
  Steps(1);
  EXPECT_EQ(wave->currentCombo, 0);  // a dead wave counts no combo

  Singleton<GameManager>::Instance()->OnLevelEnd();
  GameObject* late = Building({80, 0, 0});
  Break(*late);
  EXPECT_TRUE(late->GetComponent<Destroyable>()->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 2);
  EXPECT_EQ(Extensions::Get(Datakeys::MoneyAmount), 102);
}
