#include <gtest/gtest.h>

#include "WaveFixture.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/OrbitalBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/CMOrbitalIdle.h"
#include "game/CameraManager.h"
#include "game/CameraTargetSetter.h"
#include "game/FollowPlayer.h"

namespace {

using wavetest::ExpectNear;
using wavetest::WaveWorld;

// The offsets differ by (0, 8, -20), which is one full share of lean in the tests below.
const engine::Vector3 kStart{0, 4, -10};
const engine::Vector3 kEnd{0, 12, -30};

// The in-game camera rig of a game scene: the real camera with its brain, the in-game virtual
// camera following the wave, and the manager that drives it.
class CameraTest : public testing::Test {
 protected:
  CameraTest() {
    // The rig is wired between BeginBuild and EndBuild, so the manager already has its camera and
    // both offsets when the build ends.
    world.runtime.BeginBuild();
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    camera = main->AddComponent<engine::Camera>();
    brain = main->AddComponent<engine::CameraBrain>();
    vcam = engine::GameObject::Create("InGameCM")->AddComponent<engine::VirtualCamera>();
    vcam->SetBody<engine::FollowOffsetBody>().FollowOffset = kStart;
    vcam->Follow = &world.waveObject->transform();
    manager = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    manager->inGameCM = vcam;
    manager->startOffset = kStart;
    manager->endOffset = kEnd;
    world.runtime.EndBuild();
  }
  float Amplitude() const { return vcam->GetNoise()->AmplitudeGain; }
  engine::Vector3 Offset() const { return vcam->GetBody()->FollowOffset; }
  // Completes the wave and the manager and lets the start-up ramp (0 to 0) run out.
  void StartUp() {
    // 15 frames are 0.25 s, longer than the 0.2 s ramp; with a shorter wait the ramp would still
    // write over a shake the test starts.
    world.Complete();
    world.Run(15);
  }

  WaveWorld world;
  engine::Camera* camera = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::VirtualCamera* vcam = nullptr;
  CameraManager* manager = nullptr;
};

TEST_F(CameraTest, OffsetLeansBackWithTheSizeRatioBeyondTheEndOffset) {
  const engine::Vector3 difference = kEnd - kStart;
  struct Case {
    float ratio, share;
  };
  world.Complete();
  // Past ratio 3 the camera goes by the ratio the wave shows: 6 shows as 3 x 2^0.4 = 3.9585.
  for (const Case c : {Case{0, 0}, Case{0.3f, 0}, Case{0.65f, 0.5f}, Case{1, 1}, Case{1.35f, 1.5f},
                       Case{6, (3.9585f - 0.3f) / 0.7f}}) {
    SCOPED_TRACE(c.ratio);
    world.wave->currentSize = c.ratio * 100;
    world.Run(40);  // about 83 % of the way each frame: settled
    if (c.ratio <= 3) ExpectNear(manager->TargetOffset(c.ratio), kStart + difference * c.share);
    ExpectNear(Offset(), kStart + difference * c.share, 2e-2f);
  }
  // The rush multiplier counts: size 50 at multiplier 2 is ratio 1.
  world.wave->currentSize = 50;
  world.wave->currentSizeMultiplierRushMode = 2;
  world.Run(40);
  ExpectNear(Offset(), kEnd, 1e-2f);
}

TEST_F(CameraTest, OffsetFollowsOnlyAfterStartUpAndFreezesAtTheLevelEnd) {
  // Size 100 is ratio 1, so the target is kEnd from the outset and following too early would show
  // in the first frame.
  world.wave->currentSize = 100;
  EXPECT_TRUE(manager->gameIsOver);
  world.Run(1);  // the manager's first frame: start-up completes at its end
  EXPECT_FALSE(manager->gameIsOver);
  ExpectNear(Offset(), kStart);
  world.Run(1);
  const engine::Vector3 afterOne = Offset();
  EXPECT_GT(afterOne.y, kStart.y + 0.8f * (kEnd.y - kStart.y) - 1e-3f) << "83 % of the way in one frame";
  world.Run(40);
  manager->OnGameEnding();
  const engine::Vector3 frozen = Offset();
  // Ratio 0.3 has share 0, so a manager that still followed would pull the offset back to kStart.
  world.wave->currentSize = 30;
  world.Run(30);
  ExpectNear(Offset(), frozen);
}

TEST_F(CameraTest, TheLensReachesTheRealCameraThroughTheBrain) {
  vcam->FieldOfView = 42;
  world.Run(2);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 42);
}

TEST_F(CameraTest, LongShakeRampsInAndOutAndBlocksShortShakes) {
  manager->LongShakeCamera(true);  // before start-up: ignored
  StartUp();
  EXPECT_FALSE(manager->isLongShaking);
  EXPECT_FLOAT_EQ(Amplitude(), 0);

  manager->LongShakeCamera(true);
  world.Run(6);
  // The ramp lasts 12 frames, so 6 of them give half of 0.75; the tolerance is just over one
  // frame's step of 0.0625.
  EXPECT_NEAR(Amplitude(), 0.375f, 0.07f) << "half-way up the 0.2 s ramp";
  const float elapsed = manager->currentTimeForLongShaking;
  manager->LongShakeCamera(true);  // already on: nothing restarts
  EXPECT_FLOAT_EQ(manager->currentTimeForLongShaking, elapsed);
  world.Run(7);
  EXPECT_FLOAT_EQ(Amplitude(), 0.75f);

  manager->ShakeCamera(1, 0.1f);
  EXPECT_FLOAT_EQ(Amplitude(), 0.75f) << "a short shake is ignored during a long one";
  world.Run(10);
  EXPECT_FLOAT_EQ(Amplitude(), 0.75f);

  manager->LongShakeCamera(false);
  world.Run(6);
  EXPECT_NEAR(Amplitude(), 0.375f, 0.07f);
  // A short shake during the fade-out is overridden by the ramp until it ends.
  manager->ShakeCamera(1, 0.5f);
  world.Run(1);
  EXPECT_LT(Amplitude(), 0.375f);
  // The short shake asked for 30 frames, but the amplitude is 0 after 8: nothing of it is left
  // once the fade ends.
  world.Run(7);
  EXPECT_FLOAT_EQ(Amplitude(), 0);
}

TEST_F(CameraTest, ShortShakeHoldsItsIntensityForItsDurationThenStops) {
  world.Complete();
  manager->ShakeCamera(1, 0.1f);  // while the start-up ramp (0 to 0) runs: no visible effect
  world.Run(1);
  EXPECT_FLOAT_EQ(Amplitude(), 0);
  world.Run(15);

  manager->ShakeCamera(1, 0.1f);
  EXPECT_FLOAT_EQ(Amplitude(), 1);
  // 0.1 s is 6 frames, so the checks fall one frame before the end and one after it, clear of
  // rounding in the timer.
  world.Run(5);
  EXPECT_FLOAT_EQ(Amplitude(), 1);
  world.Run(2);
  EXPECT_FLOAT_EQ(Amplitude(), 0);
  EXPECT_FLOAT_EQ(manager->currentShakeTimer, 0);
}

TEST_F(CameraTest, LevelEndFadesALongShakeOut) {
  StartUp();
  manager->LongShakeCamera(true);
  world.Run(15);
  ASSERT_FLOAT_EQ(Amplitude(), 0.75f);
  manager->OnGameEnding();
  EXPECT_FALSE(manager->isLongShaking);
  world.Run(6);
  EXPECT_NEAR(Amplitude(), 0.375f, 0.07f);
  world.Run(7);
  EXPECT_FLOAT_EQ(Amplitude(), 0);
  manager->LongShakeCamera(true);  // after the end: ignored
  // 15 frames would complete a whole ramp, so an accepted call could not go unnoticed.
  world.Run(15);
  EXPECT_FLOAT_EQ(Amplitude(), 0);
}

TEST_F(CameraTest, TargetSetterBindsTheWaveAtTheEndOfTheFirstFrame) {
  world.runtime.BeginBuild();
  auto* other = engine::GameObject::Create("MenuCM")->AddComponent<engine::VirtualCamera>();
  other->Priority = 0;
  // The 20 degree pitch must not tilt the offset: (2, 0, 5) plus (0, 3, -6) is exactly the (2, 3,
  // -1) expected below.
  other->transform().SetRotation(engine::Quaternion(glm::radians(engine::Vector3(20, 0, 0))));
  other->SetBody<engine::FollowOffsetBody>().FollowOffset = {0, 3, -6};
  auto* setter = other->gameObject().AddComponent<CameraTargetSetter>();
  setter->setFollow = true;
  setter->setLookAt = false;
  setter->earlySet = true;
  world.runtime.EndBuild();
  world.waveObject->transform().SetPosition({2, 0, 5});
  world.Run(1);
  EXPECT_EQ(other->Follow.Get(), &world.waveObject->transform());
  EXPECT_FALSE(other->LookAt);
  ExpectNear(other->transform().GetPosition(), {2, 3, -1});
}

TEST(CameraRig, OrbitIdleTurnsSlowlyFromTheAxisMaximum) {
  engine::Runtime runtime;
  runtime.BeginBuild();
  engine::GameObject* object = engine::GameObject::Create("MenuCM");
  auto* camera = object->AddComponent<engine::VirtualCamera>();
  auto& orbit = camera->SetBody<engine::OrbitalBody>();
  orbit.HorizontalAxis.MaxValue = 120;
  orbit.HorizontalAxis.Wrap = false;
  auto* idle = object->AddComponent<CMOrbitalIdle>();
  idle->_startOnAwake = true;
  runtime.EndBuild();
  EXPECT_EQ(idle->_orbitalCM, &orbit);
  EXPECT_FLOAT_EQ(orbit.HorizontalAxis.Value, 120);
  // Moving the axis off its maximum lets the last check tell that StartOrbit sets it back to 120.
  orbit.HorizontalAxis.Value = 10;
  runtime.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(orbit.HorizontalAxis.InputAxisValue, 0.05f);
  idle->StartOrbit();
  EXPECT_FLOAT_EQ(orbit.HorizontalAxis.Value, 120);
}

TEST(CameraRig, OrbitIdleStandsOffInStepWithTheWavesScale) {
  WaveWorld world;
  world.runtime.BeginBuild();
  engine::GameObject* object = engine::GameObject::Create("IdleCM");
  auto* camera = object->AddComponent<engine::VirtualCamera>();
  auto& orbit = camera->SetBody<engine::OrbitalBody>();
  const engine::Vector3 base{0, 14, 26};
  orbit.FollowOffset = base;
  object->AddComponent<CMOrbitalIdle>();
  world.runtime.EndBuild();
  world.Complete();
  struct Case {
    float size, reach;
  };
  // The offset frames a wave of ratio 1 (scale 3); a smaller wave keeps it, a bigger one pushes it
  // out by its scale over 3: size 200 has scale 5, size 1000 shows ratio 3 x (10 / 3)^0.4 = 4.8562.
  for (const Case c : {Case{30, 1}, Case{100, 1}, Case{200, 5.0f / 3}, Case{1000, (1 + 2 * 4.8562f) / 3}}) {
    SCOPED_TRACE(c.size);
    world.wave->currentSize = c.size;
    world.wave->UpdateWaveSize();
    world.Run(1);
    ExpectNear(orbit.FollowOffset, base * c.reach, 1e-2f);
  }
}

TEST(CameraRig, FollowPlayerTakesTheWaveZOnlyAfterTheLevelStarts) {
  WaveWorld world;
  auto* follower = engine::GameObject::Create("Sky")->AddComponent<FollowPlayer>();
  follower->transform().SetPosition({7, 9, 0});
  world.waveObject->transform().SetPosition({-40, 1, 25});
  // The wave already stands at z 25, so a follower that ignored the level's start would have moved
  // within these frames.
  world.Run(3);
  ExpectNear(follower->transform().GetPosition(), {7, 9, 0});
  follower->OnGameStarting();
  world.Run(1);
  ExpectNear(follower->transform().GetPosition(), {7, 9, 25});
  // The wave's x changes as well, to show that the follower keeps its own x and y of 7 and 9.
  world.waveObject->transform().SetPosition({60, 1, 80});
  world.Run(1);
  ExpectNear(follower->transform().GetPosition(), {7, 9, 80});
}

}  // namespace
