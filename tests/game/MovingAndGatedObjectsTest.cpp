// World objects that move or resist: traffic and ferries on their rounds, and walls and bridges
// that only a big enough wave breaks.
#include <gtest/gtest.h>

#include "ContactScene.h"
#include "game/HeavyObstacle.h"
#include "game/Patrol.h"
#include "game/SizeGate.h"

using namespace engine;

namespace {

class GatedObjects : public ContactScene {
 protected:
  // A wall in touch with the wave, built the way the city builds one: a destroyable with its
  // fragmentation, a guard inside it that hurts, and the two looks.
  SizeGate* Gate(float sizeToBreak) {
    GameObject* wall = Block(8, "wall");
    wall->AddComponent<Destroyable>()->amountCoinsRewarded = 8;
    auto* fracture = wall->AddComponent<Fracture>();
    fracture->cellCount = 3;
    auto* renderer = wall->AddComponent<MeshRenderer>();
    GameObject* guard = GameObject::Create("Guard", &wall->transform());
    guard->layer = 9;
    guard->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    guard->AddComponent<HeavyObstacle>()->decreaseSizeMultiplier = 40;
    auto* gate = wall->AddComponent<SizeGate>();
    gate->sizeToBreak = sizeToBreak;
    gate->guard = guard;
    gate->fracture = fracture;
    gate->looks = renderer;
    gate->strongMaterial = Material::Create("Lit");
    gate->weakMaterial = Material::Create("Lit");
    return gate;
  }
};

}  // namespace

// Too small: the wall holds, hurts at the guard's rate with one pulse per run-in, and shows its
// strong look; the wave grown past the size (a rush doubles it): the guard stands down, the wall
// gives its look and breaks at the wave's touch, and pays.
TEST_F(GatedObjects, AWallHoldsAndHurtsASmallWaveAndBreaksForABigOne) {
  Load();
  SizeGate* gate = Gate(1.5f);
  GameObject& wall = gate->gameObject();
  gate->fracture->Prepare();
  wave->speedBaseMultiplier = 0;
  wave->OnGameStarting();
  Steps(5);
  EXPECT_FALSE(gate->CanBreak());
  EXPECT_TRUE(gate->guard->activeSelf());
  EXPECT_EQ(gate->fracture->breakLayers, 0u);
  EXPECT_EQ(gate->looks->GetSharedMaterial(), gate->strongMaterial);
  EXPECT_FALSE(wall.GetComponent<Destroyable>()->IsDestroyed()) << "touched and prepared, but too strong";
  EXPECT_TRUE(wave->isShrinking);
  EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 40);
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Failure), 1) << "one pulse for one run-in, not one a step";
  EXPECT_EQ(CoinsInLevel(), 0);

  wave->ActivateRushMode();  // twice the size: 2 > 1.5
  Seconds(0.3f);
  EXPECT_TRUE(gate->CanBreak());
  EXPECT_FALSE(gate->guard->activeSelf());
  EXPECT_EQ(gate->fracture->breakLayers, 1u << 7);
  EXPECT_EQ(gate->looks->GetSharedMaterial(), gate->weakMaterial);
  EXPECT_TRUE(wall.GetComponent<Destroyable>()->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 16);  // 8 coins worth 2 each
}

TEST(Patrol, GoesOutAndBackAtItsSpeedFromItsPhaseAndSwaysWhenAsked) {
  Patrol straight;
  straight.travel = {12, 0, 0};
  straight.speed = 4;
  Patrol late = straight;
  late.phase = 0.25f;  // a quarter of the 24-unit round trip along
  Patrol swaying = straight;
  swaying.sway = true;
  const struct {
    const Patrol* patrol;
    float seconds, distance;
    bool returning;
  } cases[] = {
      {&straight, 0, 0, false},   {&straight, 1.5f, 6, false}, {&straight, 3, 12, false},
      {&straight, 4.5f, 6, true}, {&straight, 6, 0, false},    {&straight, 7.5f, 6, false},
      {&late, 0, 6, false},       {&late, 1.5f, 12, false},    {&late, 3, 6, true},
      {&swaying, 1.5f, 6, false}, {&swaying, 0.75f, 1.757f, false},  // slow near the end it left
  };
  for (const auto& c : cases) {
    bool returning = false;
    EXPECT_NEAR(c.patrol->DistanceAt(c.seconds, &returning), c.distance, 1e-2f) << c.seconds;
    EXPECT_EQ(returning, c.returning) << c.seconds;
  }
}

// A car on its round moves along its line each frame and turns to face the way back.
TEST_F(GatedObjects, APatrolMovesItsObjectAndTurnsItRoundAtTheEnd) {
  Load();
  GameObject* car = GameObject::Create("car");
  car->transform().SetLocalPosition({-5, 0, 20});
  car->transform().SetLocalEulerAngles({0, 90, 0});
  auto* patrol = car->AddComponent<Patrol>();
  patrol->travel = {4, 0, 0};
  patrol->speed = 2;
  Steps(1);  // the first frame records where it starts
  Seconds(1.0f);
  EXPECT_NEAR(car->transform().GetLocalPosition().x, -3, 0.05f);
  EXPECT_NEAR(car->transform().GetLocalEulerAngles().y, 90, 0.01f);
  Seconds(2.0f);  // past the far end at 2 s, on the way back
  EXPECT_NEAR(car->transform().GetLocalPosition().x, -3, 0.05f);
  EXPECT_NEAR(PlayerController::WrapAngle(car->transform().GetLocalEulerAngles().y), -90, 0.01f);
  EXPECT_NEAR(car->transform().GetLocalPosition().z, 20, 1e-4f);
}
