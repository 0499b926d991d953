/*
 * Sets parameters on an Animator and steps a Runtime at 60 frames a second to see how its motions
 * move a target. The fixture puts the Animator on a parent object and gives it a child named Art
 * that rests at y = 1, which the motions name as their target. A test sets a trigger or a bool,
 * steps, and reads the child's local position.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = GameObject::Create("Tentacle");
    art = GameObject::Create("Art", &o->transform());
    art->transform().SetLocalPosition({0, 1, 0});
    animator = o->AddComponent<Animator>();
  }
  // Rounds to whole frames: 0.25 s gives 0.25 * 60 + 0.5 = 15.5, cut to 15 steps.
  void StepFor(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) runtime.Step(1.0f / 60);
  }
  Runtime runtime;
  RenderSystem render{runtime, nullptr};
  GameObject* art = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirKindAndValue) {
  EXPECT_FALSE(animator->GetBool("IsMoving"));
  animator->SetBool("IsMoving", true);
  EXPECT_TRUE(animator->GetBool("IsMoving"));
  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger("Stage", 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Stage"), 3);
  EXPECT_FALSE(animator->GetBool("Speed")) << "a float is not a bool";

  // An unbound trigger stays set until reset.
  animator->SetTrigger("Drowning");
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(animator->IsTriggerSet("Drowning"));
  animator->ResetTrigger("Drowning");
  EXPECT_FALSE(animator->IsTriggerSet("Drowning"));
}

TEST_F(AnimatorTest, TriggerRunsItsOneShotOnceAndHoldsTheEnd) {
  animator->AddMotion(
      {"Collision", AnimatorMotion::When::OnTrigger, AnimatorMotion::Kind::Move, {0, -1, 0}, 2, 1, 0.5f, "Art"});
  animator->SetTrigger("Collision");
  runtime.Step(1.0f / 60);
  EXPECT_FALSE(animator->IsTriggerSet("Collision")) << "the motion consumed it";
  // The target starts at y = 1 and travels 2 along (0, -1, 0). After 1 + 15 frames it must be
  // strictly between 1 and -1, and 60 frames later it must have stopped at -1.
  StepFor(0.25f);
  const float midway = art->transform().GetLocalPosition().y;
  EXPECT_LT(midway, 1.0f);
  EXPECT_GT(midway, -1.0f);
  StepFor(1.0f);
  EXPECT_NEAR(art->transform().GetLocalPosition().y, -1, 1e-4) << "moved 2 down and holds there";
}

TEST_F(AnimatorTest, BoolMotionRunsWhileTrueAndReturnsToRest) {
  animator->AddMotion(
      {"IsMoving", AnimatorMotion::When::WhileBool, AnimatorMotion::Kind::Bob, {0, 1, 0}, 0.5f, 1, 1, "Art"});
  StepFor(0.25f);
  EXPECT_FLOAT_EQ(art->transform().GetLocalPosition().y, 1) << "idle: the target is left alone";
  animator->SetBool("IsMoving", true);
  StepFor(0.25f);  // a quarter period: the top of the bob
  // The rest height of 1 plus the bob's 0.5 gives 1.5.
  EXPECT_NEAR(art->transform().GetLocalPosition().y, 1.5f, 0.02f);
  animator->SetBool("IsMoving", false);
  // A single step brings the target back to its exact rest height, so there is no easing out.
  runtime.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(art->transform().GetLocalPosition().y, 1);
  // Once at rest, other code may move the target freely.
  art->transform().SetLocalPosition({0, 4, 0});
  runtime.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(art->transform().GetLocalPosition().y, 4);
}

}  // namespace
}  // namespace engine
