// Destroyables, swimmers, dents, tentacles and fragmentation preparation in a small game scene.
#include <gtest/gtest.h>

#include "ContactScene.h"
#include "engine/fracture/FractureGroup.h"
#include "engine/fracture/FracturePiece.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "game/Deformable.h"
#include "game/ProximityFragmenter.h"
#include "game/SwimingCharacter.h"
#include "game/Tentacles.h"

using namespace engine;

namespace {
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class WorldObjects : public ContactScene {
 protected:
  void StartStill() {
    wave->speedBaseMultiplier = 0;
    wave->OnGameStarting();
  }
  SwimingCharacter* Swimmer(const Vector3& position, float yaw, bool moving) {
    GameObject* s = GameObject::Create("swimmer");
    s->layer = 8;
    s->transform().SetPosition(position);
    s->transform().SetEulerAngles({0, yaw, 0});
    s->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    s->AddComponent<Animator>();
    auto* swimmer = s->AddComponent<SwimingCharacter>();
    swimmer->shouldMove = moving;
    return swimmer;
  }
};
}  // namespace

TEST_F(WorldObjects, DestructionPaysCoinsTimesTheCoinValueAndExplodesAtItsHeight) {
  Load();
  GameObject* building = Building({50, 7, 3}, 3);
  auto* destroyable = building->GetComponent<Destroyable>();
  destroyable->shouldExplode = true;
  destroyable->explosionID = 4;
  destroyable->explosionYOffset = 0.5f;
  destroyable->makeCameraShake = true;
  Steps(1);

  Break(*building);
  EXPECT_TRUE(destroyable->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 6);
  ASSERT_NE(hud->currentCoin.Get(), nullptr);
  EXPECT_EQ(hud->currentCoin->currentAmountCoins, 3);
  EXPECT_EQ(hud->currentCoin->valueText->GetText(), "+6");
  // The pooled Fire_explosion_4, at the configured height whatever the building's.
  GameObject* effect = pool->pooledObjects.at(0).Get();
  EXPECT_EQ(effect->name, "Fire_explosion_4");
  EXPECT_TRUE(effect->activeSelf());
  ExpectVec(effect->transform().GetPosition(), {50, 0.5f, 3});
  // The "+1" popup is placed a unit above, and not shown.
  GameObject* plusOne = uiPool->pooledObjects.at(1).Get();
  ASSERT_EQ(plusOne->name, "PlusOne");
  EXPECT_FALSE(plusOne->activeSelf());
  ExpectVec(plusOne->transform().GetPosition(), {50, 8, 3});
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Light), 1);
  EXPECT_FLOAT_EQ(camera->currentShakeTimer, 0.1f);

  // The effect is in use: a second explosion has no copy to take and the destruction goes on.
  GameObject* second = Building({60, 0, 0});
  second->GetComponent<Destroyable>()->shouldExplode = true;
  second->GetComponent<Destroyable>()->explosionID = 4;
  Break(*second);
  EXPECT_EQ(CoinsInLevel(), 8);
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Light), 2);

  // A scene without an interface pool shows no pop and no popup, but still pays and explodes.
  effect->SetActive(false);
  DestroyImmediate(&uiPool->gameObject());
  GameObject* third = Building({70, 0, 0});
  third->GetComponent<Destroyable>()->shouldExplode = true;
  third->GetComponent<Destroyable>()->explosionID = 4;
  Steps(200);  // the running count-up settles
  Break(*third);
  EXPECT_TRUE(third->GetComponent<Destroyable>()->IsDestroyed());
  EXPECT_EQ(CoinsInLevel(), 10);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(Haptics::PulseCount(HapticPulse::Light), 3);
}

TEST_F(WorldObjects, WithoutVibrationsDestructionGivesNoPulse) {
  Load();
  GameManager::playerStats->areVibrationsOn = false;
  Break(*Building({50, 0, 0}));
  EXPECT_EQ(CoinsInLevel(), 2);
  EXPECT_EQ(Haptics::PulseCount(), 0);
}

TEST_F(WorldObjects, AFlungObjectStopsBlockingAndLeavesUpAndAgainstTheWave) {
  Load();
  wave->transform().SetEulerAngles({0, 90, 0});  // heading +x
  GameObject* prop = GameObject::Create("crate");
  prop->layer = 8;
  prop->transform().SetPosition({0, 20, 30});
  auto* sphere = prop->AddComponent<SphereCollider>();
  auto* body = prop->AddComponent<Rigidbody>();
  body->SetMass(20);
  prop->AddComponent<Destroyable>()->shouldBeTakenByWave = true;
  Steps(1);
  const Vector3 before = body->GetVelocity();

  FractureBase::OnObjectBroken.Invoke(*prop);  // the fragmentation's report
  EXPECT_TRUE(sphere->IsTrigger());
  EXPECT_FLOAT_EQ(body->GetMass(), 1);
  ExpectVec(body->GetVelocity() - before, {-2, 7.5f, 0}, 1e-3f);
  EXPECT_GT(glm::length(body->GetAngularVelocity()), 0.1f);
}

TEST_F(WorldObjects, AStillSwimmerNeverMovesUntilCaughtThenRidesTheCrestAndSinks) {
  Load({.water = true});
  SwimingCharacter* swimmer = Swimmer({3, 0.5f, 0}, 30, false);
  Seconds(10);
  ExpectVec(swimmer->transform().GetPosition(), {3, 0.5f, 0});
  EXPECT_NEAR(swimmer->transform().GetEulerAngles().y, 30, 1e-3f);

  StartStill();
  Random::InitState(7);
  swimmer->transform().SetPosition({0, 0.5f, 0});  // into the wave's contact volume
  Transform* crest = wave->GetTopOfWavePosition();
  runtime_->Step(0.025f);  // caught in this frame's physics step
  ASSERT_TRUE(swimmer->IsDestroyed());
  EXPECT_TRUE(swimmer->isDrowning);
  EXPECT_EQ(swimmer->transform().GetParent(), crest);
  EXPECT_EQ(CoinsInLevel(), 2);
  EXPECT_EQ(wave->currentCombo, 1);
  EXPECT_TRUE(swimmer->GetComponent<Animator>()->IsTriggerSet("Drowning"));
  const Vector3 from = swimmer->startingPosition;
  const Vector3 to = swimmer->endingPosition;
  EXPECT_FLOAT_EQ(to.y, -0.15f);
  EXPECT_LE(glm::length(Vector2(to.x, to.z)), 0.2f);
  EXPECT_NE(from, to);

  for (int i = 0; i < 9; ++i) runtime_->Step(0.025f);  // 0.25 s after the catch
  ExpectVec(swimmer->transform().GetLocalPosition(), (from + to) * 0.5f);
  for (int i = 0; i < 10; ++i) runtime_->Step(0.025f);  // 0.5 s: on its spot, riding
  ExpectVec(swimmer->transform().GetLocalPosition(), to);

  // A second catch does nothing.
  swimmer->Destroy();
  EXPECT_EQ(CoinsInLevel(), 2);

  Seconds(0.93f);  // 1.43 s: sinking, still on the crest
  EXPECT_TRUE(swimmer->gameObject().activeSelf());
  EXPECT_EQ(swimmer->transform().GetParent(), crest);
  EXPECT_LT(swimmer->transform().GetLocalPosition().y, to.y - 1);
  Seconds(0.12f);  // 1.56 s: gone, and no longer part of the wave
  EXPECT_FALSE(swimmer->gameObject().activeSelf());
  EXPECT_EQ(swimmer->transform().GetParent(), nullptr);
}

TEST_F(WorldObjects, ACaughtSwimmerStopsOnlyItsOwnPatrol) {
  Load({.water = true});
  // Both patrol along +x; the first swims into the wave, the second is far from it.
  SwimingCharacter* caught = Swimmer({-4, 0.5f, 0}, 90, true);
  SwimingCharacter* other = Swimmer({-6, 0.5f, 40}, 90, true);
  StartStill();
  Seconds(2.5f);
  const float otherMidway = other->transform().GetPosition().x;
  EXPECT_GT(otherMidway, -5);  // under way
  EXPECT_LT(otherMidway, -1);
  ASSERT_TRUE(caught->IsDestroyed());  // met the wave on its way out
  EXPECT_EQ(caught->transform().GetParent(), wave->GetTopOfWavePosition());

  Seconds(2.6f);  // 5.1 s: the other swimmer finished its outward move
  ExpectVec(other->transform().GetPosition(), {-1, 0.5f, 40}, 1e-3f);
  EXPECT_FALSE(caught->gameObject().activeSelf());
  EXPECT_FALSE(other->GetComponent<Animator>()->GetBool("IsMoving"));  // resting at the end

  Seconds(2);  // 7.1 s: turned about and swimming back
  EXPECT_NEAR(other->transform().Forward().x, -1, 1e-4f);
  EXPECT_TRUE(other->GetComponent<Animator>()->GetBool("IsMoving"));
  Seconds(5);  // 12.1 s: back at its anchor
  ExpectVec(other->transform().GetPosition(), {-6, 0.5f, 40}, 1e-3f);
  Seconds(2);  // 14.1 s: one lap, facing +x again
  EXPECT_NEAR(other->transform().Forward().x, 1, 1e-4f);
}

TEST_F(WorldObjects, TentaclesTouchedForManyStepsLashOutOnce) {
  Load();
  StartStill();
  GameObject* squid = Block(9, "squid");
  Animator* animator = squid->AddComponent<Animator>();
  squid->AddComponent<Tentacles>();
  Steps(1);
  ASSERT_TRUE(animator->IsTriggerSet("Collision"));
  animator->ResetTrigger("Collision");  // as its hit animation would
  Steps(30);
  EXPECT_FALSE(animator->IsTriggerSet("Collision"));
  EXPECT_FLOAT_EQ(wave->currentWaveDecreasingRatio, 50);  // still hurting all along
}

TEST_F(WorldObjects, TheWaveDentsWhatIsAboveLocalZeroInsideItsBox) {
  Load();
  StartStill();
  Seconds(0.12f);  // the wave's solid body has its first baked mesh
  auto shared = std::make_shared<Mesh>("fence");
  shared->SetVertices({{0, 0, 0}, {0, 0.01f, 0}, {0.5f, 0.5f, 0}, {10, 0.5f, 0}, {0, -0.5f, 0}});
  shared->SetTriangles({0, 1, 2, 1, 3, 2, 0, 2, 4});
  GameObject* fence = GameObject::Create("fence");
  fence->transform().SetPosition({0, 1, 0});
  fence->AddComponent<MeshFilter>(shared);
  fence->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  auto* hull = fence->AddComponent<MeshCollider>();
  hull->SetMesh(shared);
  auto* deformable = fence->AddComponent<Deformable>();
  Steps(3);

  const std::vector<Vector3> expected{{0, 0, 0}, {0, -1, 0}, {0.5f, -1, 0}, {10, 0.5f, 0}, {0, -0.5f, 0}};
  EXPECT_EQ(deformable->modifiedVerts, expected);
  EXPECT_EQ(deformable->mesh->Vertices(), expected);
  EXPECT_EQ(deformable->mesh->Normals().size(), expected.size());
  EXPECT_EQ(hull->GetMesh(), deformable->mesh);
  EXPECT_EQ(deformable->vertices, shared->Vertices());  // the first-frame copy and the shared mesh stay
  EXPECT_FLOAT_EQ(shared->Vertices()[1].y, 0.01f);
}

TEST_F(WorldObjects, TheFragmenterPreparesWorldObjectsComingNearBehindTheWave) {
  Load();
  GameObject* f = GameObject::Create("ProximityFragmenter");
  auto* volume = f->AddComponent<BoxCollider>();
  volume->SetTrigger(true);
  volume->SetSize({10, 10, 20});
  auto* fragmenter = f->AddComponent<ProximityFragmenter>();
  ASSERT_NE(f->GetComponent<Rigidbody>(), nullptr);  // its own kinematic body, or it meets nothing
  EXPECT_TRUE(f->GetComponent<Rigidbody>()->IsKinematic());
  struct Case {
    int layer;
    bool prepared;
  };
  std::vector<std::pair<Case, Fracture*>> singles;
  float z = 20;
  for (Case c : {Case{8, true}, {9, true}, {10, true}, {0, false}}) {
    GameObject* b = Building({0, 0, z});
    b->layer = c.layer;
    singles.emplace_back(c, b->GetComponent<Fracture>());
    z += 2;
  }
  GameObject* group = GameObject::Create("block of flats");
  group->layer = 8;
  group->transform().SetPosition({0, 0, z});
  group->AddComponent<BoxCollider>();
  GameObject::Create("flat", &group->transform())->AddComponent<BoxCollider>();
  auto* groupFracture = group->AddComponent<FractureGroup>();
  Steps(3);  // one frame to find the wave, one to follow it
  EXPECT_EQ(fragmenter->playerTransform.Get(), &wave->transform());
  ExpectVec(f->transform().GetPosition(), wave->transform().GetPosition() - Vector3(0, 0, 3));
  for (auto& [c, fracture] : singles) EXPECT_FALSE(fracture->IsPrepared()) << c.layer;  // not near yet

  wave->OnGameStarting();  // 10 units per second: past all of them within 4 s
  Seconds(4);
  for (auto& [c, fracture] : singles) EXPECT_EQ(fracture->IsPrepared(), c.prepared) << c.layer;
  EXPECT_TRUE(groupFracture->IsPrepared());
  ExpectVec(f->transform().GetPosition(), wave->transform().GetPosition() - Vector3(0, 0, 3), 1e-3f);
}

// The fragmenter lowers the bound on flying pieces as the wave grows, from the new player's 40.
TEST_F(WorldObjects, FewerPiecesFlyBesideAGrownWave) {
  Load();
  GameObject* f = GameObject::Create("ProximityFragmenter");
  f->AddComponent<BoxCollider>()->SetTrigger(true);
  f->AddComponent<ProximityFragmenter>();
  Steps(3);  // one frame to find the wave, one to follow it
  struct Case {
    float maxSize;
    size_t mostFlying;
  };
  for (const Case c : {Case{100, 40}, {80, 40}, {400, 20}, {970, 13}, {100000, ProximityFragmenter::kFewestFlying}}) {
    wave->maxSize = c.maxSize;
    Steps(1);
    EXPECT_EQ(FracturePiece::MostFlying(), c.mostFlying) << c.maxSize;
  }
  wave->maxSize = 100;
  Steps(1);
  EXPECT_EQ(FracturePiece::MostFlying(), FracturePiece::kMostFlying);
}

// A volume set on the fragmenter looks whole for one step (what it holds then is prepared), then
// only through its front and sides: what it reaches moving ahead or sideways is still prepared.
TEST_F(WorldObjects, TheFragmentersVolumeLooksWholeOnceThenThroughItsFrontAndSides) {
  Load();
  GameObject* f = GameObject::Create("ProximityFragmenter");
  f->AddComponent<BoxCollider>()->SetTrigger(true);
  auto* fragmenter = f->AddComponent<ProximityFragmenter>();
  Fracture* inside = Building({0, 0, 10})->GetComponent<Fracture>();
  Fracture* ahead = Building({0, 0, 45})->GetComponent<Fracture>();
  Fracture* beside = Building({14, 0, 10})->GetComponent<Fracture>();
  Steps(3);  // one frame to find the wave, one to follow it
  fragmenter->SetVolume({20, 10, 30}, {0, 0, 15});  // x -10..10, z -3..27 about the wave
  Steps(2);
  EXPECT_TRUE(inside->IsPrepared());
  EXPECT_FALSE(ahead->IsPrepared());
  EXPECT_FALSE(beside->IsPrepared());
  std::vector<BoxCollider*> boxes;
  f->GetComponents(boxes);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), [](BoxCollider* b) { return b->enabled(); }), 3)
      << "the whole box looks for one step only";

  for (int x = 1; x <= 8; ++x) {  // sideways, a unit a step: the right side reaches x 14
    wave->transform().SetPosition({static_cast<float>(x), 0, 0});
    Steps(1);
  }
  EXPECT_TRUE(beside->IsPrepared());
  EXPECT_FALSE(ahead->IsPrepared());
  wave->OnGameStarting();  // 10 units per second: the front passes z 45 within 4 s
  Seconds(4);
  EXPECT_TRUE(ahead->IsPrepared());
}
