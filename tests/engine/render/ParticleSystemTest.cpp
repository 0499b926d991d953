/*
 * Drives particle systems in fixed steps of 1/60 s and checks their counts, play states and
 * particle values. Each test takes a one-shot system that emits nothing by itself, switches on a
 * burst, a rate or a direct Emit, and then reads the result, mostly after letting time pass.
 * Emitting, playing and alive are separate states, and several tests rest on the moments when they
 * differ.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The object stays inactive while the component is configured, so playOnAwake is already set
  // when activation reads it. The fixed seed makes the random draws repeatable.
  ParticleSystem* MakeSystem(bool playOnAwake) {
    GameObject* o = GameObject::Create("Effect");
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->randomSeed = 7;
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 1;
    o->SetActive(true);
    return ps;
  }
  void StepFor(float seconds) {
    // Adding a half rounds to the nearest frame: 0.55 s gives 33.5, cut to 33 steps. Without it, a
    // product just below a whole number would lose a frame.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) runtime.Step(1.0f / 60);
  }
  Runtime runtime;
  RenderSystem render{runtime, nullptr};
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheSystemStops) {
  ParticleSystem* ps = MakeSystem(false);
  ps->bursts = {{0, 12}};
  EXPECT_FALSE(ps->IsPlaying());
  ps->Play();
  runtime.Step(1.0f / 60);
  EXPECT_EQ(ps->ParticleCount(), 12);
  EXPECT_TRUE(ps->IsPlaying());
  // 31 frames have now run, about 0.517 s: past the duration of 0.5 but short of the lifetime of
  // 1.
  StepFor(0.5f);
  EXPECT_FALSE(ps->IsEmitting()) << "a one-shot system stops emitting after its duration";
  EXPECT_TRUE(ps->IsPlaying()) << "but plays while particles live";
  EXPECT_EQ(ps->ParticleCount(), 12);
  // 33 more frames make 64, about 1.067 s, so the particles born in the first frame have expired.
  StepFor(0.55f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, RateEmitsOverTheDurationAndLoopingGoesOn) {
  ParticleSystem* ps = MakeSystem(false);
  ps->rateOverTime = 20;
  ps->duration = 1;
  // The lifetime outlasts the test, so the live count equals the total emitted.
  ps->startLifetime = 10;
  ps->Play();
  StepFor(1.0f);
  EXPECT_NEAR(ps->ParticleCount(), 20, 1);
  StepFor(0.5f);
  EXPECT_NEAR(ps->ParticleCount(), 20, 1) << "no emission after a one-shot cycle";

  ParticleSystem* loop = MakeSystem(false);
  loop->rateOverTime = 20;
  loop->duration = 1;
  loop->startLifetime = 10;
  loop->looping = true;
  loop->bursts = {{0.5f, 5}};
  loop->Play();
  StepFor(2.0f);
  // 20 per second over 2 s gives 40, and the burst of 5 at 0.5 s fires once in each of the two
  // cycles.
  EXPECT_NEAR(loop->ParticleCount(), 40 + 10, 2);
  EXPECT_TRUE(loop->IsEmitting());
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishUnlessCleared) {
  ParticleSystem* ps = MakeSystem(false);
  ps->looping = true;
  ps->rateOverTime = 60;
  ps->Play();
  StepFor(0.25f);
  const int alive = ps->ParticleCount();
  ASSERT_GT(alive, 0);
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  runtime.Step(1.0f / 60);
  EXPECT_LE(ps->ParticleCount(), alive) << "no new particles after Stop";
  StepFor(1.1f);
  EXPECT_TRUE(ps->IsStopped());

  ps->Play();
  StepFor(0.25f);
  ps->Stop(true);
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SpeedGravityAndOverLifetimeValues) {
  ParticleSystem* ps = MakeSystem(false);
  // Zero angle and radius reduce the cone to a line, so the start velocity is known exactly.
  ps->shapeAngle = 0;
  ps->shapeRadius = 0;
  ps->startSpeed = 6;
  ps->gravityModifier = 1;
  ps->startSize = 2;
  ps->sizeOverLifetimeEnd = 0;
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  ps->startLifetime = 2;
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 1);
  ps->Simulate(1.0f);
  const ParticleSystem::Particle& p = ps->Particles()[0];
  EXPECT_NEAR(p.velocity.z, 6, 1e-4) << "the cone opens along the object's forward";
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3);
  EXPECT_NEAR(p.size, 1, 1e-4) << "half-way through its life, half the size";
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
  // The end colour multiplies the start colour: green stays 0.5 * 1. Blending towards the end
  // colour would give 0.75 here.
  EXPECT_NEAR(p.color.g, 0.5f, 1e-4);
}

TEST_F(ParticleSystemTest, ConeArcAndRadiusThicknessBoundWhereParticlesStart) {
  struct Case {
    float arc, thickness, innerRadius;  // inner radius as a share of the radius
    bool upperHalfOnly;
  };
  // The inner shares fit the square root of 1 - thickness: 0.75 leaves 0.25 of the area, hence
  // half the radius.
  const Case cases[] = {{360, 1, 0, false}, {360, 0, 1, false}, {360, 0.75f, 0.5f, false}, {180, 1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arc " << c.arc << " thickness " << c.thickness);
    ParticleSystem* ps = MakeSystem(false);
    // Without speed the particles stay where they started, so their positions show the shape
    // itself.
    ps->startSpeed = 0;
    ps->shapeRadius = 2;
    ps->shapeArc = c.arc;
    ps->shapeRadiusThickness = c.thickness;
    ps->Emit(200);
    ASSERT_EQ(ps->ParticleCount(), 200);
    float lowest = 1e9f, minRadius = 1e9f, maxRadius = 0;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      const float r = glm::length(Vector2(p.position.x, p.position.y));
      minRadius = std::min(minRadius, r);
      maxRadius = std::max(maxRadius, r);
      lowest = std::min(lowest, p.position.y);
    }
    EXPECT_LE(maxRadius, 2 + 1e-4f);
    EXPECT_GE(minRadius, 2 * c.innerRadius - 1e-3f);
    if (c.upperHalfOnly) {
      EXPECT_GE(lowest, -1e-4f);
    } else {
      EXPECT_LT(lowest, -1) << "the whole circle";
    }
    // Ends this round's system at once; ps must not be used after this.
    DestroyImmediate(&ps->gameObject());
  }
}

TEST_F(ParticleSystemTest, PlayOnAwakeRestartsWhenReactivated) {
  ParticleSystem* ps = MakeSystem(true);
  ps->bursts = {{0, 3}};
  EXPECT_TRUE(ps->IsPlaying());
  ps->gameObject().SetActive(false);
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  // Reactivation plays from time zero again, so the burst at 0 fires in the next step.
  ps->gameObject().SetActive(true);
  runtime.Step(1.0f / 60);
  EXPECT_EQ(ps->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = MakeSystem(false);
  ps->maxParticles = 5;
  // A request over the cap is cut short, not refused.
  ps->Emit(50);
  EXPECT_EQ(ps->ParticleCount(), 5);
}

}  // namespace
}  // namespace engine
