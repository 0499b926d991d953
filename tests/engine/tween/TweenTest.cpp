/*
 * Runs tweens frame by frame on a fixed time step and compares the transforms, colours and plain
 * values they drive with results worked out from the elapsed time. A test creates its objects and
 * tweens, steps the fixture's runtime a chosen number of frames, then reads the target. Tweens are
 * started through static calls rather than through the fixture's runner object. Frame counts
 * either hit an exact fraction of the duration or run some frames past its end, so that rounding
 * in the summed time cannot decide the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"

using namespace engine;

namespace {
// At 60 steps per second, 15 steps make 0.25 s, the unit that many of the frame counts below build
// on.
constexpr float kDt = 1.0f / 60;

// A colour holder standing in for an interface element.
class Tinted : public Component, public ColorTweenTarget {
 public:
  Color color = Color::White();
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }
  // It has no work of its own per frame; its colour changes only when a tween or a test sets it.
  bool WantsFrameHooks() const override { return false; }
};

// GoogleTest builds a new fixture for each test, so each one gets its own runtime and runner.
class TweenTest : public testing::Test {
 protected:
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(kDt);
  }
  // Must stay above the runner: members are built in order of declaration and destroyed in
  // reverse, so the runtime exists for the runner's whole life.
  Runtime runtime;
  TweenRunner tweens{runtime};
};

// Compares each axis on its own; the default tolerance absorbs the rounding of many added time
// steps.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST_F(TweenTest, RelativeLocalMoveEndsAtStartPlusOffsetAndPassesHalfWay) {
  GameObject* parent = GameObject::Create("parent");
  // The far-off parent makes a mix-up of local and world space visible as an error of 100 in x.
  parent->transform().SetPosition({100, 0, 0});
  GameObject* o = GameObject::Create("o", &parent->transform());
  o->transform().SetLocalPosition({1, 2, 3});
  Tween::LocalMove(o->transform(), {0, -75, 0}, 0.3f).SetRelative().SetEase(Ease::Linear);
  Steps(9);  // 0.15 s: half-way
  ExpectVec(o->transform().GetLocalPosition(), {1, 2 - 37.5f, 3}, 1e-2f);
  // 21 frames in all, three more than the 18 that 0.3 s needs. The tween has then ended at 2 - 75
  // = -73 and left the active count.
  Steps(12);
  ExpectVec(o->transform().GetLocalPosition(), {1, -73, 3});
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, WorldMoveAbsoluteAndRelativeStartFromTheValueAtTheFirstStep) {
  GameObject* parent = GameObject::Create("parent");
  // With a parent scale of 2, world x 10 must be written as local x 5.
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* o = GameObject::Create("o", &parent->transform());
  Tween::Move(o->transform(), {10, 0, 0}, 0.5f);
  Steps(40);
  ExpectVec(o->transform().GetPosition(), {10, 0, 0});
  ExpectVec(o->transform().GetLocalPosition(), {5, 0, 0});

  Tweener t = Tween::Move(o->transform(), {0, 4, 0}, 0.5f);
  o->transform().SetPosition({1, 1, 1});  // set after creation, before the first step
  // The start is read at the first step, giving (1, 1, 1) + (0, 4, 0). Had it been read at
  // creation, the object would end at (10, 4, 0).
  t.SetRelative();
  Steps(40);
  ExpectVec(o->transform().GetPosition(), {1, 5, 1});
}

TEST_F(TweenTest, LocalAxisMoveAndScaleUseTheirEase) {
  GameObject* o = GameObject::Create("o");
  o->transform().SetLocalPosition({3, 0, 5});
  Tween::LocalMoveY(o->transform(), -2, 0.75f).SetEase(Ease::InQuad);
  Tween::Scale(o->transform(), 0.0f, 0.5f).SetEase(Ease::OutQuad);
  Steps(15);  // 0.25 s
  // One third of the move's time has passed, and InQuad squares it: y is -2 / 9, about -0.22. The
  // scale tween is at half of its own, shorter time.
  const float t = 0.25f / 0.75f;
  EXPECT_NEAR(o->transform().GetLocalPosition().y, -2 * t * t, 1e-3f);
  EXPECT_NEAR(o->transform().GetLocalScale().x, 1 - 0.75f, 1e-3f);  // OutQuad(0.5) = 0.75 of the way
  EXPECT_FLOAT_EQ(o->transform().GetLocalPosition().x, 3);
  EXPECT_FLOAT_EQ(o->transform().GetLocalPosition().z, 5);
}

TEST_F(TweenTest, KillByIdStopsOnlyThoseTweensAndCompleteJumpsToTheEnd) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  int completions = 0;
  Tween::LocalMove(a->transform(), {10, 0, 0}, 1).SetId(1000).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Tween::LocalMove(b->transform(), {10, 0, 0}, 1).SetId(1000).SetEase(Ease::Linear);
  Tween::LocalMove(c->transform(), {10, 0, 0}, 1).SetId(7).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Steps(30);
  EXPECT_EQ(Tween::ActiveCount(1000), 2);
  EXPECT_EQ(Tween::Kill(1000), 2);
  EXPECT_EQ(Tween::ActiveCount(1000), 0);
  // Half of the one-second move is done, so both killed objects stay near 5 while the one with id
  // 7 moves on.
  const float stoppedAt = a->transform().GetLocalPosition().x;
  EXPECT_NEAR(stoppedAt, 5, 1e-3f);
  Steps(10);
  EXPECT_FLOAT_EQ(a->transform().GetLocalPosition().x, stoppedAt);
  EXPECT_GT(c->transform().GetLocalPosition().x, 5);
  EXPECT_EQ(completions, 0);  // killed tweens do not complete
  // With true as second argument, Kill first puts the target at its end value and runs the
  // completion callback, all within the call and without another step.
  EXPECT_EQ(Tween::Kill(7, true), 1);
  EXPECT_FLOAT_EQ(c->transform().GetLocalPosition().x, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tween::Kill(12345), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
  GameObject* o = GameObject::Create("o");
  Tinted* tint = o->AddComponent<Tinted>();
  bool completed = false;
  Tween::Scale(o->transform(), 3.0f, 1).OnComplete([&] { completed = true; });
  Tween::Fade(*tint, 0, 1);
  float value = 0;
  // This tween drives a local variable, so it has no target to watch by itself. Passing the
  // component ties it to that component's life, and it ends with the object like the other two.
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 1, tint);
  Steps(5);
  EXPECT_EQ(Tween::ActiveCount(), 3);
  Destroy(o);
  Steps(2);  // destroyed at the end of the first frame; the next step drops the tweens
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_FALSE(completed);
  const float frozen = value;
  Steps(5);
  EXPECT_FLOAT_EQ(value, frozen);
}

TEST_F(TweenTest, KillTargetAndStaleHandles) {
  GameObject* o = GameObject::Create("o");
  Tweener t = Tween::Scale(o->transform(), 2.0f, 1);
  Tween::LocalMove(o->transform(), {1, 1, 1}, 1);
  EXPECT_TRUE(t.IsActive());
  // Matches by target, whatever property is tweened, so both the scale and the move are counted.
  EXPECT_EQ(Tween::KillTarget(o->transform()), 2);
  EXPECT_FALSE(t.IsActive());
  // A stale handle does nothing, even after its slot is reused.
  Tweener fresh = Tween::Scale(o->transform(), 5.0f, 1);
  t.Kill();
  t.SetEase(Ease::InBack);
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, GameTimeStopsWithTheTimeScaleRealTimeGoesOn) {
  GameObject* game = GameObject::Create("game");
  GameObject* real = GameObject::Create("real");
  Tween::LocalMoveX(game->transform(), 1, 0.5f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on real time: 0.25 s of 0.5 s moves it half-way although the
  // time scale is 0.
  Tween::LocalMoveX(real->transform(), 1, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  Steps(15);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(game->transform().GetLocalPosition().x, 0);
  EXPECT_NEAR(real->transform().GetLocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenTest, FadeKeepsTheColourAndDelayAndYoyoLoops) {
  GameObject* o = GameObject::Create("o");
  Tinted* tint = o->AddComponent<Tinted>();
  tint->color = {0.2f, 0.4f, 0.6f, 1};
  // The delay uses up the first 15 frames; the next 15 cover half of the 0.5 s fade, so alpha
  // falls from 1 to 0.5. Only alpha may change.
  Tween::Fade(*tint, 0, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  Steps(15);
  EXPECT_FLOAT_EQ(tint->color.a, 1);  // still waiting
  Steps(15);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(tint->color.r, 0.2f);
  EXPECT_FLOAT_EQ(tint->color.b, 0.6f);

  GameObject* y = GameObject::Create("y");
  int done = 0;
  // Two yoyo loops are one trip out and one back, 0.5 s each. At 0.75 s the object is half-way
  // home at 1, and it ends at its start, 0. The callback runs once for the whole tween, not once
  // per loop.
  Tween::LocalMoveX(y->transform(), 2, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++done;
  });
  Steps(45);  // 0.75 s: on the way back
  EXPECT_NEAR(y->transform().GetLocalPosition().x, 1, 1e-3f);
  Steps(20);
  EXPECT_FLOAT_EQ(y->transform().GetLocalPosition().x, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  GameObject* o = GameObject::Create("o");
  Tweener second;
  // The callback adds a tween while the runner is still working through a step, so the runner must
  // cope with its tweens changing under it.
  Tween::LocalMoveX(o->transform(), 1, 0.1f).OnComplete([&] {
    second = Tween::LocalMoveX(o->transform(), 3, 0.1f).SetEase(Ease::Linear);
  });
  // The first tween takes about 6 frames, so the second is part-way through its own 0.1 s here and
  // finished 10 frames later.
  Steps(10);
  EXPECT_TRUE(second.IsActive());
  Steps(10);
  EXPECT_FLOAT_EQ(o->transform().GetLocalPosition().x, 3);
}

TEST_F(TweenTest, AnimationRestartPlaysFromTheStartAndRewindStops) {
  GameObject* o = GameObject::Create("holder");
  auto* anim = o->AddComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::Scale;
  anim->from = {0, 0, 0, 0};
  anim->to = {1, 1, 1, 0};
  anim->duration = 0.5f;
  anim->ease = Ease::Linear;
  int finished = 0;
  anim->onComplete.AddListener([&] { ++finished; });

  anim->Restart();
  Steps(15);
  EXPECT_NEAR(o->transform().GetLocalScale().x, 0.5f, 1e-3f);
  // Rewind stops the animation and writes the start value at once, with no step needed.
  anim->Rewind();
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(o->transform().GetLocalScale().x, 0);
  Steps(5);
  EXPECT_FLOAT_EQ(o->transform().GetLocalScale().x, 0);
  anim->Restart();
  Steps(6);
  EXPECT_NEAR(o->transform().GetLocalScale().x, 0.2f, 1e-3f);
  anim->Restart();  // again from the start, not from where it was
  // One frame is 1/60 s of 0.5 s, or 1/30. Carrying on from the earlier run would give 7/30
  // instead.
  Steps(1);
  EXPECT_NEAR(o->transform().GetLocalScale().x, 1.0f / 30, 1e-3f);
  Steps(40);
  EXPECT_FLOAT_EQ(o->transform().GetLocalScale().x, 1);
  // Of the three runs only the last reached its end; those cut off by Rewind and Restart do not
  // report completion.
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, AnimationFadesAnotherObjectAndTakesItsStartWhenUnauthored) {
  GameObject* label = GameObject::Create("label");
  Tinted* tint = label->AddComponent<Tinted>();
  tint->color.a = 0.8f;
  GameObject* o = GameObject::Create("anim");
  runtime.BeginBuild();  // authored like a scene: fields first, then Awake
  auto* anim = o->AddComponent<TweenAnimation>();
  anim->kind = TweenAnimation::Kind::Fade;
  anim->target = label;
  // Without an authored start, the fade begins at the alpha the target has when it plays, here
  // 0.8.
  anim->useFrom = false;
  anim->to = {0, 0, 0, 0};
  anim->duration = 0.2f;
  anim->autoPlay = true;
  runtime.EndBuild();
  Steps(20);
  EXPECT_FLOAT_EQ(tint->color.a, 0);
  // The animation has to remember the start it read, since the target's own alpha is 0 by now.
  anim->Rewind();
  EXPECT_FLOAT_EQ(tint->color.a, 0.8f);
  // With its target gone it animates nothing, not its own object.
  anim->kind = TweenAnimation::Kind::Scale;
  Destroy(label);
  // Destroy takes effect at the end of a frame, so one step is needed before the target is really
  // gone.
  Steps(1);
  anim->Restart();
  Steps(5);
  // The end value is still 0, so falling back to its own object would have begun to shrink it from
  // 1.
  EXPECT_EQ(o->transform().GetLocalScale(), Vector3(1));
  EXPECT_FALSE(anim->IsPlaying());
}
