/*
 * Drives virtual cameras through a real runtime and checks what the CameraBrain makes of them. A
 * test creates cameras with a priority and optional body, noise and targets, steps whole frames
 * with Run, and reads the pose from the brain's own transform. Nothing reaches that transform
 * until a frame has run, so each change is followed by a Run before it is checked. Blend and
 * damping expectations are counted in frames of 1/60 s. GradientNoise is also tested by itself,
 * without a runtime.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/GradientNoise.h"
#include "engine/vcam/OrbitalBody.h"
#include "engine/vcam/VirtualCamera.h"

namespace {

using engine::CameraBrain;
using engine::FollowOffsetBody;
using engine::OrbitalBody;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::VirtualCamera;

constexpr float kFrame = 1.0f / 60;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The wave at (1, 2, 3) is the target that cameras follow or look at, and most expected positions
// are that point plus an offset.
class VirtualCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brain = engine::GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
    wave = &engine::GameObject::Create("Wave")->transform();
    wave->SetPosition({1, 2, 3});
  }
  // The position set here is the camera's pose as long as it has no body to move it.
  VirtualCamera* MakeCamera(const char* name, int priority, Vector3 at = {0, 0, 0}) {
    auto* camera = engine::GameObject::Create(name)->AddComponent<VirtualCamera>();
    camera->transform().SetPosition(at);
    camera->Priority = priority;
    return camera;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
  }
  Vector3 CameraPosition() const { return brain->transform().GetPosition(); }

  engine::Runtime runtime;
  CameraBrain* brain = nullptr;
  Transform* wave = nullptr;
};

TEST_F(VirtualCameraTest, FollowOffsetPlacesTheCameraAndCanBeRewritten) {
  VirtualCamera* camera = MakeCamera("InGame", 10);
  camera->Follow = wave;
  auto& body = camera->SetBody<FollowOffsetBody>();
  body.FollowOffset = {0, 5, -10};
  Run(1);
  // (1, 2, 3) + (0, 5, -10) = (1, 7, -7). The virtual camera's own transform takes the same pose
  // as the brain.
  ExpectNear(CameraPosition(), {1, 7, -7});
  ExpectNear(camera->transform().GetPosition(), {1, 7, -7});

  wave->SetPosition({4, 2, 50});
  // Written through the base body pointer and read back through the typed one below, as both refer
  // to the same object.
  camera->GetBody()->FollowOffset = {0, 8, -16};
  Run(1);
  ExpectNear(CameraPosition(), {4, 10, 34});
  ExpectNear(camera->GetBody<FollowOffsetBody>()->FollowOffset, {0, 8, -16});

  // Bound to the target's axes, the offset turns with it.
  body.BindingMode = engine::CameraBody::Binding::TargetLocal;
  wave->SetEulerAngles({0, 90, 0});
  Run(1);
  // A yaw of 90 degrees turns the 16 units behind the target from -z to -x, while the height of 8
  // stays: (4 - 16, 2 + 8, 50).
  ExpectNear(CameraPosition(), {4 - 16, 10, 50});
}

TEST_F(VirtualCameraTest, DampingTrailsAndSettles) {
  VirtualCamera* camera = MakeCamera("InGame", 10);
  camera->Follow = wave;
  auto& body = camera->SetBody<FollowOffsetBody>();
  body.FollowOffset = {0, 0, -10};
  body.Damping = {0, 0, 0.2f};
  Run(1);
  ExpectNear(CameraPosition(), {1, 2, -7});  // the first placement snaps
  // The goal jumps from z -7 to 3. After one frame the camera must be strictly between them, and
  // 120 frames are 2 s, ten times the damping of 0.2, which is enough to settle.
  wave->SetPosition({1, 2, 13});
  Run(1);
  const float z = CameraPosition().z;
  EXPECT_GT(z, -7.0f);
  EXPECT_LT(z, 3.0f);
  Run(120);
  EXPECT_NEAR(CameraPosition().z, 3.0f, 1e-3f);
}

TEST_F(VirtualCameraTest, LookAtAimsTheCamera) {
  VirtualCamera* camera = MakeCamera("Aim", 10, {10, 2, 3});
  camera->LookAt = wave;
  Run(1);
  // The target is at x 1 and the camera at x 10 with equal y and z, so it looks straight along -x.
  // With no body, its position is left alone.
  ExpectNear(brain->transform().Forward(), {-1, 0, 0});
  ExpectNear(CameraPosition(), {10, 2, 3});
}

// One row of the orbit table: the axis begins at start, is fed a constant input for the given
// number of frames, and has to end at expected degrees.
struct OrbitCase {
  bool wrap;
  float start;
  float input;
  int frames;
  float expected;
  // GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
  // place of a byte dump.
  friend void PrintTo(const OrbitCase& c, std::ostream* os) {
    *os << (c.wrap ? "wrap" : "clamp") << " from " << c.start << " input " << c.input << " for " << c.frames;
  }
};

class OrbitalAxisTest : public VirtualCameraTest, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(OrbitalAxisTest, TurnsAtTheInputRate) {
  const OrbitCase& c = GetParam();
  VirtualCamera* camera = MakeCamera("Orbit", 10);
  camera->Follow = wave;
  camera->LookAt = wave;
  auto& orbit = camera->SetBody<OrbitalBody>();
  orbit.FollowOffset = {0, 0, -10};
  orbit.HorizontalAxis.MinValue = -180;
  orbit.HorizontalAxis.MaxValue = 180;
  orbit.HorizontalAxis.Wrap = c.wrap;
  orbit.HorizontalAxis.Value = c.start;
  orbit.HorizontalAxis.InputAxisValue = c.input;  // x 300 degrees per second
  Run(c.frames);
  EXPECT_NEAR(orbit.HorizontalAxis.Value, c.expected, 1e-2f);
  // The camera sits on the circle at that angle, looking at the target.
  const float a = glm::radians(orbit.HorizontalAxis.Value);
  // The offset (0, 0, -10) turned by the angle a. At 15 degrees it is about (-2.59, 0, -9.66), and
  // the camera looks the opposite way, back at the target.
  ExpectNear(CameraPosition(), Vector3{1, 2, 3} + Vector3{-10 * std::sin(a), 0, -10 * std::cos(a)}, 1e-3f);
  ExpectNear(brain->transform().Forward(), {std::sin(a), 0, std::cos(a)}, 1e-4f);
}

// At 300 degrees per second an input of 0.05 turns 15 degrees in 60 frames. From 180 that gives
// 195, which wraps to 195 - 360 = -165; from 170 it gives 185, which is held at 180.
INSTANTIATE_TEST_SUITE_P(Axis, OrbitalAxisTest,
                         ::testing::Values(OrbitCase{true, 0, 0.05f, 60, 15},      // 15 degrees per second
                                           OrbitCase{true, 0, 0.05f, 120, 30},     // steady: twice as far
                                           OrbitCase{true, 0, -0.1f, 30, -15},     // negative input turns back
                                           OrbitCase{true, 180, 0.05f, 60, -165},  // wraps past the maximum
                                           OrbitCase{false, 170, 0.05f, 60, 180},  // clamps at the maximum
                                           OrbitCase{true, 45, 0, 60, 45}));       // no input, no turn

TEST_F(VirtualCameraTest, ZeroAmplitudeGainNeverMovesTheCamera) {
  VirtualCamera* camera = MakeCamera("Shaky", 10);
  camera->Follow = wave;
  camera->SetBody<FollowOffsetBody>().FollowOffset = {0, 5, -10};
  engine::NoiseStage& noise = camera->AddNoise();
  noise.AmplitudeGain = 0;
  // A frequency above zero keeps the noise running, so the amplitude alone must silence it.
  noise.FrequencyGain = 3;
  for (int i = 0; i < 300; ++i) {
    Run(1);
    // Compared exactly, without a tolerance, because a gain of zero must not leave even a
    // rounding-sized shake.
    ASSERT_EQ(CameraPosition(), Vector3(1, 7, -7)) << "frame " << i;
    ASSERT_EQ(brain->transform().GetRotation(), Quaternion(1, 0, 0, 0)) << "frame " << i;
  }
  // With gain the same camera shakes, smoothly and within the profile's reach.
  noise.AmplitudeGain = 1;
  Vector3 previous = CameraPosition();
  float largest = 0;
  for (int i = 0; i < 300; ++i) {
    Run(1);
    const Vector3 p = CameraPosition();
    largest = std::max(largest, glm::length(p - Vector3(1, 7, -7)));
    EXPECT_LT(glm::length(p - previous), 0.2f) << "frame " << i;
    previous = p;
  }
  EXPECT_GT(largest, 0.05f);
  // The reach is 0.2, 0.2 and 0.1 per axis, so no offset can be longer than sqrt(0.04 + 0.04 +
  // 0.01) = 0.3. The lower bound above makes sure the camera really moved.
  EXPECT_LE(largest, glm::length(Vector3(0.2f, 0.2f, 0.1f)) + 1e-4f);
}

TEST(GradientNoise, IsSmoothBoundedAndSeeded) {
  float largest = 0;
  bool seedsDiffer = false;
  for (int i = 0; i < 4000; ++i) {
    const double x = i * 0.01;
    const float v = engine::GradientNoise(7, x);
    largest = std::max(largest, std::abs(v));
    EXPECT_LE(std::abs(v), 1.0f);
    EXPECT_LT(std::abs(engine::GradientNoise(7, x + 0.001) - v), 0.01f);  // no jumps
    // One clearly different sample is enough, since two seeds may well come close to each other at
    // single points.
    seedsDiffer |= std::abs(engine::GradientNoise(8, x) - v) > 0.1f;
  }
  EXPECT_GT(largest, 0.3f);
  EXPECT_TRUE(seedsDiffer);
  // Gradient noise is zero at whole numbers whatever the seed, because the distance to the lattice
  // point that scales the gradient is zero there.
  EXPECT_EQ(engine::GradientNoise(7, 12.0), 0.0f);
}

TEST_F(VirtualCameraTest, LiveCameraChangeBlendsOverHalfASecond) {
  MakeCamera("A", 10, {0, 0, 0});
  Run(1);
  ExpectNear(CameraPosition(), {0, 0, 0});  // the first live camera cuts in
  VirtualCamera* b = MakeCamera("B", 20, {10, 0, 0});
  Run(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_GT(CameraPosition().x, 0.0f);
  EXPECT_LT(CameraPosition().x, 0.2f);  // eased: slow at first
  // With the frame already run this makes 15 of the 30 frames in half a second, and a symmetric
  // ease is at exactly half of the 10 units there. The next 15 frames complete the blend.
  Run(14);                              // 0.25 s in: half-way
  EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
  Run(15);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(CameraPosition(), {10, 0, 0});

  // Disabling the live camera hands back to A, again with a blend.
  b->gameObject().SetActive(false);
  Run(1);
  EXPECT_TRUE(brain->IsBlending());
  // Together with the frame before, 41 frames pass, more than the 30 a blend lasts.
  Run(40);
  ExpectNear(CameraPosition(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, ForcedPositionStartsWithoutABlend) {
  MakeCamera("A", 10, {0, 0, 0});
  Run(1);
  VirtualCamera* b = MakeCamera("B", 20);
  // B outranks A, so it would normally blend in as in the test above; forcing its pose turns that
  // change into a cut.
  b->ForceCameraPosition({10, 0, 5}, engine::EulerToQuaternion({0, 30, 0}));
  Run(1);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(CameraPosition(), {10, 0, 5});
  ExpectNear(brain->transform().GetEulerAngles(), {0, 30, 0}, 1e-3f);

  // Forced at the end of a frame (after the brain ran), the cut happens on the next one.
  VirtualCamera* c = MakeCamera("C", 30);
  c->Follow = wave;
  c->SetBody<FollowOffsetBody>().FollowOffset = {0, 5, -10};
  // Kept disabled while the frame runs so that B stays live. Enabling and forcing C afterwards
  // leaves the brain to notice both on the following step.
  c->SetEnabled(false);
  Run(1);
  c->SetEnabled(true);
  c->ForceCameraPosition(wave->GetPosition() + Vector3{0, 5, -10}, Quaternion(1, 0, 0, 0));
  Run(1);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(CameraPosition(), {1, 7, -7});
}

TEST_F(VirtualCameraTest, PriorityThenMostRecentPicksTheLiveCamera) {
  VirtualCamera* low = MakeCamera("Low", 5);
  VirtualCamera* first = MakeCamera("First", 10);
  VirtualCamera* second = MakeCamera("Second", 10);
  // Cuts make each change complete within the one frame that is run after it.
  brain->DefaultBlend.Style = engine::BlendStyle::Cut;
  Run(1);
  // First and Second tie at 10, and the one enabled later wins. Prioritize then puts First ahead
  // without touching the priority numbers.
  EXPECT_EQ(brain->ActiveVirtualCamera(), second);
  first->Prioritize();
  Run(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), first);
  first->SetEnabled(false);
  second->SetEnabled(false);
  Run(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), low);
  // Low is still enabled, but 10 beats -1, so First takes over as soon as it is back.
  low->Priority = -1;
  first->SetEnabled(true);
  Run(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), first);
  EXPECT_FALSE(brain->IsBlending());  // a cut blend never blends
}

TEST_F(VirtualCameraTest, BrainReportsTheBlendedLens) {
  VirtualCamera* a = MakeCamera("A", 10);
  a->FieldOfView = 40;
  float applied = 0;
  int calls = 0;
  // Captures the test's locals by reference, so no frame may run once the test body has ended.
  brain->OnCameraUpdated = [&](CameraBrain&, const engine::CameraState& s) {
    applied = s.fieldOfView;
    ++calls;
  };
  Run(1);
  EXPECT_EQ(applied, 40.0f);
  VirtualCamera* b = MakeCamera("B", 20);
  b->FieldOfView = 80;
  Run(15);
  // 15 frames are half of the blend, so the lens is midway between 40 and 80. The callback fires
  // once per frame, blending or not: 1 + 15 = 16 calls.
  EXPECT_NEAR(brain->FieldOfView(), 60.0f, 0.01f);
  EXPECT_EQ(applied, brain->FieldOfView());
  EXPECT_EQ(calls, 16);
}

TEST_F(VirtualCameraTest, CopiesKeepTheirStagesAndNoCameraLeavesTheBrainAlone) {
  // With no virtual camera present the brain must not write its transform, so the position set by
  // hand survives.
  brain->transform().SetPosition({3, 3, 3});
  Run(2);
  ExpectNear(CameraPosition(), {3, 3, 3});
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);

  VirtualCamera* source = MakeCamera("Orbit", 10);
  source->Follow = wave;
  source->SetBody<OrbitalBody>().HorizontalAxis.Value = 90;
  source->AddNoise().AmplitudeGain = 0;
  VirtualCamera* copy = engine::Instantiate(*source);
  ASSERT_NE(copy->GetBody<OrbitalBody>(), nullptr);
  // The copy needs a body of its own with the same values, otherwise turning one camera's axis
  // would turn the other's. The follow target lies outside the copied object, so both keep
  // pointing at the same wave.
  EXPECT_NE(copy->GetBody(), source->GetBody());
  EXPECT_EQ(copy->GetBody<OrbitalBody>()->HorizontalAxis.Value, 90.0f);
  ASSERT_NE(copy->GetNoise(), nullptr);
  EXPECT_EQ(copy->Follow.Get(), wave);
  Run(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), copy);  // enabled last
}

}  // namespace
