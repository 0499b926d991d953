#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WaveFixture.h"
#include "engine/fracture/FractureBase.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/Pool.h"
#include "game/ScreenTouchManager.h"

namespace {

using wavetest::ExpectNear;
using wavetest::kFrame;
using wavetest::WaveOptions;
using wavetest::WaveWorld;

// Counts the keyed level-end event.
struct DeathCounter : engine::Component {
  int deaths = 0;
  void OnDied() { ++deaths; }
};

TEST(Wave, SizesItselfOneFrameAfterCreationAndChangesSizeByMode) {
  struct Case {
    const char* name;
    WaveOptions options;
    float maxSize, startSize;
    float afterOneSecond;  // moving at 60 frames per second, no contacts
    float afterLongRun;    // 30 s later
  };
  // Each point of size value adds 3 to the maximum of 100, so value 4 gives 112. On land the wave
  // starts full and loses 10 per second: 112 becomes 102. On water it starts with just the bonus
  // and gains 5 per second: 6 becomes 11, and 30 s more would add 150, so the cap of 106 is what
  // stops it.
  const Case cases[] = {
      {"land, value 0", {false, 0, 0}, 100, 100, 90, 0},
      {"land, value 4", {false, 4, 0}, 112, 112, 102, 0},
      {"water, value 2", {true, 2, 0}, 106, 6, 11, 106},
      {"water, value 0", {true, 0, 0}, 100, 0, 5, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaveWorld world(c.options);
    world.Run(1);
    EXPECT_EQ(world.wave->currentSize, 0) << "not sized before completion";
    world.Run(1);
    EXPECT_FLOAT_EQ(world.wave->maxSize, c.maxSize);
    EXPECT_FLOAT_EQ(world.wave->currentSize, c.startSize);

    world.Run(60);  // waiting: no size change
    EXPECT_FLOAT_EQ(world.wave->currentSize, c.startSize);
    world.wave->OnGameStarting();
    world.Run(60);
    EXPECT_NEAR(world.wave->currentSize, c.afterOneSecond, 1e-3f);
    world.Run(30 * 60);
    if (c.options.water) {
      EXPECT_FLOAT_EQ(world.wave->currentSize, c.afterLongRun) << "growth stops at the maximum";
      EXPECT_TRUE(world.wave->canMove);
    } else {
      // The last shrinking step can carry the size past zero, so the end value is bounded here,
      // not matched exactly.
      EXPECT_LE(world.wave->currentSize, 0);
      EXPECT_FALSE(world.wave->canMove) << "the land wave shrank to death";
    }
  }
}

// No frame is stepped here: the rates must already be settled when the fixture's constructor
// returns. The scene asks for 25 in both worlds; land keeps it, while water replaces it with 10.
// The inner scope destroys the land world before the water one is built.
TEST(Wave, WaterModeForcesTheStandardShrinkRate) {
  {
    WaveWorld land({false, 0, 0, 25});
    EXPECT_FLOAT_EQ(land.wave->waveDecreasingRatio, 25);
    EXPECT_FLOAT_EQ(land.wave->currentWaveDecreasingRatio, 25);
  }
  WaveWorld water({true, 0, 0, 25});
  EXPECT_FLOAT_EQ(water.wave->waveDecreasingRatio, 10);
  EXPECT_FLOAT_EQ(water.wave->currentWaveDecreasingRatio, 0) << "on water no shrink is in force until a contact";
}

TEST(Wave, SpeedComesFromTheRecordOnceAndDoublesInRush) {
  WaveWorld world({false, 0, 1.5f});
  world.Complete();
  world.Run(30);
  EXPECT_FLOAT_EQ(world.waveObject->transform().GetPosition().z, 0) << "a waiting wave does not move";
  world.wave->OnGameStarting();
  EXPECT_FLOAT_EQ(world.wave->speedBaseMultiplier, 13);
  world.Run(60);
  EXPECT_NEAR(world.waveObject->transform().GetPosition().z, 13, 1e-3f);
  // The flag is read while moving, so setting it between frames is enough: the next second covers
  // 26 units instead of 13, ending at 39.
  world.wave->isInRushMode = true;
  world.Run(60);
  EXPECT_NEAR(world.waveObject->transform().GetPosition().z, 13 + 26, 1e-3f);

  // Along its heading: turned 30 degrees, it drifts right as it goes.
  world.wave->isInRushMode = false;
  // A drag of 300 turns the wave by 30 degrees, so one second at speed 13 should move it 6.5 along
  // x and about 11.26 along z.
  world.wave->Rotate({300, 0});
  const engine::Vector3 before = world.waveObject->transform().GetPosition();
  world.Run(60);
  const engine::Vector3 moved = world.waveObject->transform().GetPosition() - before;
  EXPECT_NEAR(moved.x, 13 * std::sin(glm::radians(30.0f)), 1e-3f);
  EXPECT_NEAR(moved.z, 13 * std::cos(glm::radians(30.0f)), 1e-3f);
}

TEST(Wave, SteeringAddsATenthOfTheDragClampedAndWrapped) {
  WaveWorld world;
  engine::Transform& t = world.waveObject->transform();
  // Wrapped before comparing, so that a left turn reads as a negative angle whichever way the
  // transform reports it, 315 or -45.
  auto yaw = [&] { return PlayerController::WrapAngle(t.GetLocalEulerAngles().y); };
  world.wave->Rotate({300, 999});
  EXPECT_NEAR(yaw(), 30, 1e-3f);
  EXPECT_NEAR(t.GetLocalEulerAngles().x, 0, 1e-3f) << "vertical drag is ignored";
  // 30 + 30 would be 60, but the yaw stops at 45. The next drag starts from that clamped value: 45
  // - 120 = -75, which stops at -45.
  world.wave->Rotate({300, 0});
  EXPECT_NEAR(yaw(), 45, 1e-3f);
  world.wave->Rotate({-1200, 0});
  EXPECT_NEAR(yaw(), -45, 1e-3f);

  // The stored angle must be wrapped before it is clamped. 350 means -10 and is within the limits;
  // clamped as it stands, it would jump to 45.
  t.SetLocalEulerAngles({0, 350, 0});
  world.wave->Rotate({0, 0});
  EXPECT_NEAR(yaw(), -10, 1e-3f);
  // Steering works while the wave waits and after it died.
  world.wave->gameIsOver = true;
  world.wave->Rotate({50, 0});
  EXPECT_NEAR(yaw(), -5, 1e-3f);

  struct Wrap {
    float in, out;
  };
  // The upper bound belongs to the range: 180 stays 180, while 181 becomes -179. Whole turns drop
  // out (720 gives 0), and angles below -180 come back from the other side (-190 gives 170).
  for (const Wrap w :
       {Wrap{0, 0}, Wrap{180, 180}, Wrap{181, -179}, Wrap{350, -10}, Wrap{720, 0}, Wrap{-190, 170}, Wrap{-30, -30}}) {
    EXPECT_NEAR(PlayerController::WrapAngle(w.in), w.out, 1e-4f) << w.in;
  }
}

TEST(Wave, ADragOfTheSameCanvasDistanceSteersTheSameAtEveryWindowSize) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1080, 1920}, Case{540, 960}}) {
    SCOPED_TRACE(c.width);
    // Set before the canvas is created, so that the canvas is built for this window size.
    engine::Canvas::SetScreenSize(c.width, c.height);
    WaveWorld world;
    // Declared after the world whose runtime it uses, so it is destroyed first.
    engine::UiSystem ui{world.runtime};
    engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
    canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* area =
        engine::GameObject::CreateWith<engine::RectTransform>("Touch", &canvasObject->transform());
    auto* rect = static_cast<engine::RectTransform*>(&area->transform());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    area->AddComponent<engine::Image>();
    auto* touch = area->AddComponent<ScreenTouchManager>();
    world.Complete();
    // The touch area must have found the wave by now; without that link the drags below would turn
    // nothing, so the test stops here.
    ASSERT_EQ(touch->playerController.Get(), world.wave);

    // A third of the canvas width (360 units) to the right, then back by 60, as pointer events.
    const float s = static_cast<float>(c.width) / 1080;
    const engine::Vector2 from{540 * s, 960 * s};
    ui.Events().Feed({from, true, true, false});
    ui.Events().Feed({from, false, true, false});
    ui.Events().Feed({from + engine::Vector2(360 * s, 0), false, true, false});
    const float yaw = PlayerController::WrapAngle(world.waveObject->transform().GetLocalEulerAngles().y);
    EXPECT_NEAR(yaw, 36, 1e-3f) << "ten canvas units per degree";
    // Back by 60 units takes 6 degrees off 36. The 40 units of vertical travel must not count, and
    // letting go at the same point must add no turn.
    ui.Events().Feed({from + engine::Vector2(300 * s, 40 * s), false, true, false});
    ui.Events().Feed({from + engine::Vector2(300 * s, 40 * s), false, false, true});
    EXPECT_NEAR(PlayerController::WrapAngle(world.waveObject->transform().GetLocalEulerAngles().y), 30, 1e-3f);
  }
  // The screen size is static, so it is put back for tests that run later.
  engine::Canvas::SetScreenSize(1080, 1920);
}

TEST(Wave, XIsClampedAfterTheFrameUpdates) {
  WaveWorld world;
  world.Complete();
  // Beyond either side the wave is brought back to 150 or -150, and 149 is left as it is. The game
  // has not started, so y and z must come through the frame unchanged.
  for (float x : {160.0f, -170.0f, 149.0f}) {
    world.waveObject->transform().SetPosition({x, 2, 7});
    world.Run(1);
    ExpectNear(world.waveObject->transform().GetPosition(), {std::clamp(x, -150.0f, 150.0f), 2, 7});
  }
}

TEST(Wave, OnALaneItsSidesStayWithinItAndAHeadingOutTurnsAlongTheEdge) {
  WaveWorld world;
  world.Complete();
  PlayerController& w = *world.wave;
  w.laneHalfWidth = 44;
  struct Case {
    float size, x, yaw;
    float expectedX, expectedYaw;
  };
  // The contact box is 6 wide at size 100 and up. Size 100 (scale 3, 18 wide) keeps its centre
  // within 35; size 1000 (scale 10.714, 64.3 wide) within 11.86. A heading out of the lane
  // straightens at the edge; one back in, or a wave inside the lane, is left as it is.
  for (const Case c : {Case{100, 40, 30, 35, 0}, Case{100, -40, -20, -35, 0}, Case{100, 20, 30, 20, 30},
                       Case{1000, 40, 30, 11.86f, 0}, Case{1000, -40, 30, -11.86f, 30}, Case{1000, 5, -30, 5, -30}}) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.x);
    w.currentSize = c.size;
    w.UpdateWaveSize();
    world.waveObject->transform().SetPosition({c.x, 2, 7});
    world.waveObject->transform().SetLocalEulerAngles({0, c.yaw, 0});
    world.Run(1);
    EXPECT_NEAR(world.waveObject->transform().GetPosition().x, c.expectedX, 1e-2f);
    EXPECT_NEAR(PlayerController::WrapAngle(world.waveObject->transform().GetLocalEulerAngles().y), c.expectedYaw, 1e-3f);
  }
}

TEST(Wave, SizeVisualsFollowTheClampedSizeAndTheScaleTheRatio) {
  WaveWorld world;
  world.Complete();
  PlayerController& w = *world.wave;
  struct Case {
    float size, multiplier;
    float weight, share, ratio;
    float shown;  // the ratio the scale shows
  };
  // Effective size 150 (75 in a rush at multiplier 2), 100, 50, below zero, and past ratio 3, where
  // the scale grows with the ratio to the power 0.4: 300, 600 (3 x 2^0.4) and 1200 in a rush.
  for (const Case c : {Case{75, 2, 100, 1, 1.5f, 1.5f}, Case{300, 1, 100, 1, 3, 3}, Case{600, 1, 100, 1, 6, 3.9585f},
                       Case{600, 2, 100, 1, 12, 5.2233f}, Case{100, 1, 100, 1, 1, 1}, Case{50, 1, 50, 0.5f, 0.5f, 0.5f},
                       Case{-4, 1, 0, 0, -0.04f, -0.04f}}) {
    SCOPED_TRACE(c.size * c.multiplier);
    w.currentSize = c.size;
    w.currentSizeMultiplierRushMode = c.multiplier;
    w.UpdateWaveSize();
    EXPECT_FLOAT_EQ(world.renderer->GetBlendShapeWeight(0), c.weight);
    ExpectNear(world.box->GetSize(),
               engine::Vector3(2, 1, 2) + (engine::Vector3(6, 5, 6) - engine::Vector3(2, 1, 2)) * c.share);
    ExpectNear(world.box->GetCenter(), engine::Vector3(0, 0.5f, 0) + engine::Vector3(0, 2, 1) * c.share);
    ExpectNear(world.crest->GetLocalPosition(), engine::Vector3(0, 1, 0) + engine::Vector3(0, 4, 2) * c.share);
    ExpectNear(world.waveObject->transform().GetLocalScale(), engine::Vector3(1 + 2 * c.shown), 1e-3f);
    EXPECT_FLOAT_EQ(w.GetSizeRatio(), c.ratio);
    EXPECT_NEAR(w.ownMaterial->GetTextureScale(engine::Material::kBaseMap).x, c.share + 1, 1e-5f);
  }
  // In a rush the tiling belongs to the rainbow texture and is left alone.
  w.isInRushMode = true;
  w.currentSize = 10;
  w.UpdateWaveSize();
  EXPECT_NEAR(w.ownMaterial->GetTextureScale(engine::Material::kBaseMap).x, 1, 1e-5f);
  // Ended: the visuals freeze.
  w.isInRushMode = false;
  w.OnGameEnding();
  w.currentSize = 80;
  w.UpdateWaveSize();
  EXPECT_FLOAT_EQ(world.renderer->GetBlendShapeWeight(0), 10);
}

TEST(Wave, CompletionTakesTheAuthoredTextureAndTheRendererKeepsTheOwnMaterial) {
  WaveWorld world;
  world.Complete();
  EXPECT_EQ(world.wave->normalTexture, world.baseTexture);
  ASSERT_TRUE(world.wave->ownMaterial);
  EXPECT_EQ(world.renderer->GetSharedMaterial(), world.wave->ownMaterial);
  // Swaps in a foreign material, as other code might during a frame; one step must be enough for
  // the wave to restore its own.
  world.renderer->SetSharedMaterial(engine::Material::Create("Lit"));
  world.Run(1);
  EXPECT_EQ(world.renderer->GetSharedMaterial(), world.wave->ownMaterial) << "given back after the updates";
}

TEST(Wave, TextureScrollsWhileWaitingAndFasterWhenSmallOrRushing) {
  WaveWorld world;
  // Reads through ownMaterial, so call it only once the world is complete. The tests compare
  // differences, because scrolling may already have begun by then.
  auto offsetY = [&] { return world.wave->ownMaterial->GetTextureOffset(engine::Material::kBaseMap).y; };
  world.Complete();
  const float start = offsetY();
  world.Run(60);  // full size waits: the floor of 0.3 per second
  EXPECT_NEAR(offsetY() - start, -0.3f, 1e-3f);
  // The wave is still waiting, so the size stays at 20 for both measurements below; the rush
  // figure is 0.8 * 6 = 4.8.
  world.wave->currentSize = 20;  // ratio 0.2: 0.8 per second
  float before = offsetY();
  world.Run(60);
  EXPECT_NEAR(offsetY() - before, -0.8f, 1e-3f);
  world.wave->isInRushMode = true;  // six times as fast
  before = offsetY();
  world.Run(60);
  EXPECT_NEAR(offsetY() - before, -4.8f, 1e-3f);
  EXPECT_FLOAT_EQ(world.wave->ownMaterial->GetTextureOffset(engine::Material::kBaseMap).x, 0);
}

TEST(Wave, DiesInTheFrameItsSizeReachesZeroAndOnlyOnce) {
  WaveWorld world;
  auto* counter = engine::GameObject::Create("counter")->AddComponent<DeathCounter>();
  // Kept in a variable so that the same delegate can be unsubscribed at the end; left subscribed,
  // it would point at a counter whose world is gone.
  const Delegate<> onDied(counter, &DeathCounter::OnDied);
  Extensions::Subscribe(EventsKeys::OnPlayerDied, onDied);
  world.Complete();
  world.wave->OnGameStarting();
  // One step takes 0.2 to -0.3. The size is not raised back to zero, so the negative value shows
  // that exactly one step was applied.
  world.wave->currentSize = 0.2f;
  world.wave->currentWaveDecreasingRatio = 0.5f / kFrame;  // 0.5 in one frame
  world.Run(1);
  EXPECT_EQ(counter->deaths, 1);
  EXPECT_FALSE(world.wave->canMove);
  EXPECT_TRUE(world.wave->gameIsOver);
  EXPECT_NEAR(world.wave->currentSize, -0.3f, 1e-4f);
  const float z = world.waveObject->transform().GetPosition().z;

  world.Run(60);
  EXPECT_EQ(counter->deaths, 1);
  EXPECT_NEAR(world.wave->currentSize, -0.3f, 1e-4f) << "no step reduces a dead wave";
  EXPECT_FLOAT_EQ(world.waveObject->transform().GetPosition().z, z) << "nor moves it";
  ExpectNear(world.waveObject->transform().GetLocalScale(), engine::Vector3(0));  // shrunk to nothing in 0.5 s
  Extensions::UnSubscribe(EventsKeys::OnPlayerDied, onDied);
}

TEST(Wave, SolidColliderFollowsTheBakedMeshEveryTenthOfASecondUntilTheEnd) {
  WaveWorld world;
  world.Complete();
  ASSERT_TRUE(world.wave->meshCollider);
  EXPECT_FALSE(world.wave->meshCollider->IsTrigger());
  EXPECT_EQ(world.wave->meshCollider->HullPointCount(), 0) << "the first bake comes after 0.1 s";
  // Seven frames are about 0.117 s, safely past the 0.1 s interval; six would land on it and
  // depend on rounding.
  world.Run(7);
  ASSERT_GT(world.wave->meshCollider->HullPointCount(), 0);
  // These bounds are in the mesh's own space: the height is 3 although the full-size wave is also
  // scaled by 3.
  const float fullHeight = world.wave->meshCollider->GetMesh()->GetBounds().Max().y;
  EXPECT_NEAR(fullHeight, 3, 1e-4f) << "baked at blend weight 100";

  world.wave->currentSize = 50;
  world.wave->UpdateWaveSize();
  world.Run(7);
  EXPECT_NEAR(world.wave->meshCollider->GetMesh()->GetBounds().Max().y, 2, 1e-4f);

  // At a steady size the wave can still change shape: an edit of its mesh reaches the collider.
  std::vector<engine::Vector3> taller = world.renderer->GetSharedMesh()->Vertices();
  // Doubles the base shape and leaves the blend deltas alone, so the expected height at weight 50
  // is 2 + 1 = 3.
  for (engine::Vector3& v : taller) v.y *= 2;
  world.renderer->GetSharedMesh()->SetVertices(taller);
  world.Run(7);
  EXPECT_NEAR(world.wave->meshCollider->GetMesh()->GetBounds().Max().y, 3, 1e-4f) << "2 x 1, plus half of 2";

  world.wave->OnGameEnding();
  world.renderer->SetBlendShapeWeight(0, 0);  // a bake now would lower the hull to 1
  // Half a second, long enough for several refreshes if they were still running.
  world.Run(30);
  EXPECT_NEAR(world.wave->meshCollider->GetMesh()->GetBounds().Max().y, 3, 1e-4f) << "no refresh after the end";
}

TEST(Wave, BreakNotificationsReachOnlyTheLivingWave) {
  // The event is static and may already have listeners, so the test compares against this count
  // and not against zero.
  const size_t before = engine::FractureBase::OnObjectBroken.Count();
  {
    WaveWorld world;
    world.Run(1);
    EXPECT_EQ(engine::FractureBase::OnObjectBroken.Count(), before + 1);
    // No frame is stepped afterwards: the wave has to drop its subscription during destruction
    // itself, or the event would keep calling a dead object.
    engine::DestroyImmediate(world.waveObject);
    EXPECT_EQ(engine::FractureBase::OnObjectBroken.Count(), before);
  }
}

TEST(Wave, BuyingAnUpgradeShowsTheEffectAndASizeUpgradeResizes) {
  WaveWorld world;
  auto* poolObject = engine::GameObject::Create("Pool");
  auto* effect = engine::GameObject::Create("Upgrade");
  effect->SetActive(false);
  // Built as a batch so that the pool's item list is filled in before the build ends. It holds a
  // single copy of the effect, which the last check depends on.
  world.runtime.BeginBuild();
  auto* pool = poolObject->AddComponent<Pool>();
  pool->itemsToPool.push_back({effect, 1, false});
  world.runtime.EndBuild();
  world.Complete();
  world.waveObject->transform().SetPosition({3, 1, 40});
  world.wave->OnGameStarting();
  // Half a second of shrinking brings 100 down to about 95, so the refill to 115 below is a
  // visible change.
  world.Run(30);

  // The record reads its value through this asset, so the new value must be stored before the
  // purchase is announced: 100 + 3 * 5 = 115.
  world.sizeData->SetValue(5);
  world.wave->OnIncrementalValueBought(world.sizeRecord.get());
  EXPECT_FLOAT_EQ(world.wave->maxSize, 115);
  EXPECT_FLOAT_EQ(world.wave->currentSize, 115) << "a size upgrade on land refills the wave";
  ASSERT_EQ(pool->pooledObjects.size(), 1u);
  engine::GameObject* shown = pool->pooledObjects[0].Get();
  EXPECT_TRUE(shown->activeSelf());
  ExpectNear(shown->transform().GetPosition(),
             world.waveObject->transform().GetPosition() + engine::Vector3(0, 0.35f, 0));

  // Another record: no resize; the only effect is in use, so none is shown, and nothing fails.
  world.wave->currentSize = 60;
  world.wave->OnIncrementalValueBought(world.speedRecord.get());
  EXPECT_FLOAT_EQ(world.wave->currentSize, 60);
  EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

}  // namespace
