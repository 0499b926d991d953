/*
 * Checks the order in which objects and components receive their hooks, and how destruction,
 * failures and time scaling act on the frame loop. Tests build objects, step the runtime and
 * compare the journal of recorded hooks; TakeJournal empties it, so each comparison covers only
 * the steps since the last call. Hooks tied to activation run inside the call that causes them,
 * while Start, Update and deferred destruction wait for a step.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::GameObject;
using engine::Runtime;
using Journal = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.0f / 60;

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is shared between tests, so each one starts by emptying it.
  void SetUp() override { TakeJournal(); }
  Runtime runtime;
};

TEST_F(Lifecycle, ActiveObjectGetsAwakeThenEnableThenStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Both hooks have run before AddComponent returns; Start waits for the first step and does not
  // repeat in the second.
  EXPECT_EQ(TakeJournal(), (Journal{"r.Awake", "r.OnEnable"}));
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Journal{"r.Start", "r.Update", "r.Update"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilFirstActivated) {
  auto* go = GameObject::Create("a");
  // Must come before AddComponent, which would otherwise run Awake at once.
  go->SetActive(false);
  go->AddComponent<Recorder>();
  runtime.Step(kFrame);
  EXPECT_TRUE(TakeJournal().empty());
  go->SetActive(true);
  runtime.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndStopsTheirSequences) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", &parent->transform());
  auto* rec = child->AddComponent<Recorder>();
  int ticks = 0;
  rec->StartCoroutine([](int& t) -> engine::Coroutine {
    while (true) {
      ++t;
      co_await engine::NextFrame();
    }
  }(ticks));
  runtime.Step(kFrame);
  TakeJournal();
  // The sequence ticks once when started and once in the step, so this is 2; reactivating the
  // parent must not move it.
  const int before = ticks;
  parent->SetActive(false);
  // The child's own flag stays true; only its state in the hierarchy follows the parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  runtime.Step(kFrame);
  EXPECT_EQ(ticks, before) << "a deactivated object's sequences stop";
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 0u);
  parent->SetActive(true);
  runtime.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Journal{"r.OnDisable", "r.OnEnable", "r.Update"})) << "no second Awake or Start";
  EXPECT_EQ(ticks, before) << "stopped sequences do not come back";
}

TEST_F(Lifecycle, DisabledComponentIsAwokenButNotEnabled) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  auto* rec = go->AddComponent<Recorder>();
  // Awake depends on the object being active, whereas OnEnable and Start also need the component
  // enabled. The object starts inactive so that the component can be disabled before any hook
  // runs.
  rec->SetEnabled(false);
  go->SetActive(true);
  runtime.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Journal{"r.Awake"}));
  rec->SetEnabled(true);
  runtime.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Journal{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndNullsReferences) {
  auto* go = GameObject::Create("a");
  auto* rec = go->AddComponent<Recorder>();
  engine::Ref<Recorder> ref(rec);
  engine::Ref<GameObject> goRef(go);
  runtime.Step(kFrame);
  TakeJournal();
  engine::Destroy(go);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  runtime.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  // Following a dead reference throws instead of reading freed memory.
  EXPECT_THROW((void)ref->updates, engine::MissingReferenceError);
  // Destroy was called before the step, yet Update still runs once; the teardown hooks come at the
  // end of that frame.
  EXPECT_EQ(TakeJournal(), (Journal{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  auto* go = GameObject::Create("a");
  auto* rec = go->AddComponent<Recorder>();
  // Passing a component removes just that component. It still gets Start and Update, because
  // removal waits for the end of the frame.
  engine::Destroy(rec);
  runtime.Step(kFrame);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_EQ(TakeJournal(), (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable", "r.OnDestroy"}));
}

struct Thrower : engine::Component {
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, AFailingHookIsLoggedWithTypeAndObjectAndTheLoopGoesOn) {
  std::vector<std::string> errors;
  const int id = engine::Log::AddListener([&](engine::LogType type, std::string_view message) {
    // Keeps errors only, so other log messages do not upset the count.
    if (type == engine::LogType::Error) errors.emplace_back(message);
  });
  engine::Log::SetEcho(false);
  GameObject::Create("bad")->AddComponent<Thrower>();
  auto* rec = GameObject::Create("good")->AddComponent<Recorder>();
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  engine::Log::RemoveListener(id);
  engine::Log::SetEcho(true);
  EXPECT_EQ(rec->updates, 2);
  // Two frames give two errors: a failing hook neither disables its component nor keeps later
  // objects from updating.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Thrower"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'bad'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
}

TEST_F(Lifecycle, FollowingADestroyedReferenceInAHookIsLoggedNotFatal) {
  struct Follower : engine::Component {
    engine::Ref<GameObject> target;
    void Update() override { target->SetActive(true); }
  };
  auto* follower = GameObject::Create("f")->AddComponent<Follower>();
  auto* target = GameObject::Create("t");
  follower->target = target;
  // The target lasts through the first step, where the call on it still works. In the second, the
  // reference throws inside Update and the loop has to catch it.
  engine::Destroy(target);
  engine::Log::SetEcho(false);
  runtime.Step(kFrame);
  runtime.Step(kFrame);  // the second frame follows the dead reference
  engine::Log::SetEcho(true);
  EXPECT_FALSE(follower->target);
}

TEST_F(Lifecycle, BuildScopeDefersAwakeUntilTheTreeIsComplete) {
  struct NeedsSibling : engine::Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = engine::FindFirstObjectOfType<Recorder>() != nullptr; }
  };
  // Without the build scope, Awake would run inside the first AddComponent, before the second
  // object exists, and find nothing. EndBuild must follow, since it releases the held hooks.
  runtime.BeginBuild();
  auto* needs = GameObject::Create("a")->AddComponent<NeedsSibling>();
  GameObject::Create("b")->AddComponent<Recorder>();
  runtime.EndBuild();
  EXPECT_TRUE(needs->sawSibling);
}

TEST_F(Lifecycle, FindFirstObjectOfTypeSkipsInactiveAndWorksByRuntimeType) {
  auto* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Recorder>()->tag = "hidden";
  hidden->SetActive(false);
  auto* shown = GameObject::Create("shown")->AddComponent<Recorder>();
  EXPECT_EQ(engine::FindFirstObjectOfType<Recorder>(), shown);
  EXPECT_EQ(engine::FindFirstObjectOfType(typeid(Recorder)), shown);
  // A lookup by runtime type matches a base class only once that class is registered, so this
  // check has to come before RegisterType.
  EXPECT_EQ(engine::FindFirstObjectOfType(typeid(engine::Component)), nullptr) << "not registered: exact type only";
  engine::RegisterType<engine::Component>();
  EXPECT_NE(engine::FindFirstObjectOfType(typeid(engine::Component)), nullptr);
  EXPECT_FALSE(engine::IsEngineType(typeid(Recorder)));
  EXPECT_TRUE(engine::IsEngineType(typeid(engine::Transform)));
  EXPECT_EQ(engine::TypeName<Recorder>(), "Recorder");
}

TEST_F(Lifecycle, TimeScaleZeroStopsScaledTimeOnly) {
  engine::Time::SetTimeScale(0);
  // At scale zero the frame still counts and unscaled time moves by 0.5 s. At scale 2, a step of
  // 0.25 s gives a scaled delta of 0.5 s.
  runtime.Step(0.5f);
  EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.5f);
  EXPECT_EQ(engine::Time::TimeSinceStart(), 0.0);
  engine::Time::SetTimeScale(2);
  runtime.Step(0.25f);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f);
  EXPECT_EQ(engine::Time::FrameCount(), 2);
  // Puts normal speed back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST_F(Lifecycle, FixedStepsRunAtFiftyHertzInsideTheFrame) {
  struct CountSteps : engine::System {
    int steps = 0;
    void FixedStep(float dt) override {
      EXPECT_FLOAT_EQ(dt, 0.02f);
      ++steps;
    }
  } counter;
  runtime.AddSystem(&counter, 0);
  // Sixty frames make one second, or 1 / 0.02 = 50 fixed steps. A frame is shorter than a step, so
  // the remainder must carry over: frame 1 has 0.0167 s and runs none, frame 2 reaches 0.0333 s
  // and runs one.
  for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
  // The system lives on the stack and the runtime outlives it, so it has to be removed before the
  // test returns.
  runtime.RemoveSystem(&counter);
  EXPECT_EQ(counter.steps, 50);
}

}  // namespace
