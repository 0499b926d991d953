// Trigger and collision begin/persist/end sequences, as a table of scripted scenarios.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Writes every notification it receives as "Kind:other" into a shared log.
class Recorder : public Component {
 public:
  // Not owned, and used without a null check, so it must be set before the first step that can
  // notify. Both sides of a pair write to the same log.
  std::vector<std::string>* log = nullptr;
  // Tells which object received the notification, as the text after the colon names the other one.
  std::string tag;
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider); }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }

 private:
  // A recorder tagged T that starts touching the mover writes "T.TriggerEnter:mover".
  void Add(const char* kind, Collider& other) { log->push_back(tag + "." + kind + ":" + other.gameObject().name); }
};

// What is done to the scene just before a fixed step; the step's log then shows the effect.
enum class Action {
  None,
  MoveIn,
  MoveOut,
  DisableTarget,
  EnableTarget,
  DeactivateTarget,
  ActivateTarget,
  DisableMover
};

struct Step {
  Action action;
  std::vector<std::string> expected;  // the log of this fixed step, in order
};

// Filled by position in the table below, so the three flags read: mover is a trigger, mover is
// kinematic, target is kinematic. The name also becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores.
struct Scenario {
  const char* name;
  // The target's box stays solid in every scenario, so this flag alone decides between trigger and
  // collision notifications.
  bool moverTrigger;
  bool moverKinematic;  // false: the mover has no rigid body (static)
  // When false, the target has no rigid body.
  bool targetKinematic;
  std::vector<Step> steps;
};

// GoogleTest finds this by argument type and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// The two sides of a pair are told in registration order; the scenarios compare each step's log
// without that order.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  // Works on a copy. Sorting keeps duplicates, so a notification sent twice still makes the
  // comparison fail.
  std::sort(v.begin(), v.end());
  return v;
}

class ContactScenario : public ::testing::TestWithParam<Scenario> {};

// Builds a box at the origin and a sphere far to its left, then plays the scenario: apply the
// action, clear the log, run one step, compare. State carries over from step to step, so the
// expected entries depend on the steps before them.
TEST_P(ContactScenario, NotifiesInOrder) {
  const Scenario& s = GetParam();
  Runtime runtime;
  PhysicsWorld physics;
  std::vector<std::string> log;

  GameObject* target = GameObject::Create("target");
  target->layer = 8;
  if (s.targetKinematic) target->AddComponent<Rigidbody>()->SetKinematic(true);
  target->AddComponent<BoxCollider>();
  auto* targetRec = target->AddComponent<Recorder>();
  targetRec->log = &log;
  targetRec->tag = "T";

  GameObject* mover = GameObject::Create("mover");
  mover->layer = 7;
  if (s.moverKinematic) mover->AddComponent<Rigidbody>()->SetKinematic(true);
  mover->AddComponent<SphereCollider>()->SetTrigger(s.moverTrigger);
  auto* moverRec = mover->AddComponent<Recorder>();
  moverRec->log = &log;
  moverRec->tag = "M";
  mover->transform().SetPosition({-5, 0, 0});
  // The mover starts 5 units away, so this step must log nothing; later entries then come from the
  // scripted actions.
  runtime.Step(0.02f);
  ASSERT_TRUE(log.empty());

  for (size_t i = 0; i < s.steps.size(); ++i) {
    const Step& step = s.steps[i];
    switch (step.action) {
      case Action::None:
        break;
      case Action::MoveIn:
        // The sphere's radius and the box's half width are both 0.5: the sphere reaches left to
        // 0.1 and the box right to 0.5, which gives the overlap.
        mover->transform().SetPosition({0.6f, 0, 0});
        break;  // overlaps the box by 0.4
      case Action::MoveOut:
        mover->transform().SetPosition({5, 0, 0});
        break;
      case Action::DisableTarget:
        target->GetComponent<BoxCollider>()->SetEnabled(false);
        break;
      case Action::EnableTarget:
        target->GetComponent<BoxCollider>()->SetEnabled(true);
        break;
      case Action::DeactivateTarget:
        target->SetActive(false);
        break;
      case Action::ActivateTarget:
        target->SetActive(true);
        break;
      case Action::DisableMover:
        mover->GetComponent<SphereCollider>()->SetEnabled(false);
        break;
    }
    // Cleared after the action, so only what the step itself sends is compared.
    log.clear();
    runtime.Step(0.02f);
    EXPECT_EQ(Sorted(log), Sorted(step.expected)) << s.name << ", step " << i;
  }
}

// An empty list is a real expectation: any notification in that step fails the test.
const std::vector<std::string> kNone;

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactScenario,
    ::testing::Values(
        Scenario{"trigger_enter_stay_leave_reenter",
                 true,
                 true,
                 false,
                 {{Action::MoveIn, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}},
                  {Action::None, {"T.TriggerStay:mover", "M.TriggerStay:target"}},
                  {Action::None, {"T.TriggerStay:mover", "M.TriggerStay:target"}},
                  {Action::MoveOut, {"T.TriggerExit:mover", "M.TriggerExit:target"}},
                  {Action::None, kNone},
                  {Action::MoveIn, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}}}},
        Scenario{"solid_kinematic_vs_static",
                 false,
                 true,
                 false,
                 {{Action::MoveIn, {"T.CollisionEnter:mover", "M.CollisionEnter:target"}},
                  {Action::None, {"T.CollisionStay:mover", "M.CollisionStay:target"}},
                  {Action::MoveOut, {"T.CollisionExit:mover", "M.CollisionExit:target"}},
                  {Action::None, kNone}}},
        Scenario{"solid_kinematic_vs_kinematic",
                 false,
                 true,
                 true,
                 {{Action::MoveIn, {"T.CollisionEnter:mover", "M.CollisionEnter:target"}},
                  {Action::None, {"T.CollisionStay:mover", "M.CollisionStay:target"}},
                  {Action::MoveOut, {"T.CollisionExit:mover", "M.CollisionExit:target"}}}},
        // A collider without a body moved by its transform into a kinematic body that has stood
        // still for some steps, and the other way round.
        Scenario{"static_mover_into_resting_kinematic",
                 true,
                 false,
                 true,
                 {{Action::None, kNone},
                  {Action::None, kNone},
                  {Action::None, kNone},
                  {Action::None, kNone},
                  {Action::MoveIn, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}},
                  {Action::None, {"T.TriggerStay:mover", "M.TriggerStay:target"}},
                  {Action::MoveOut, {"T.TriggerExit:mover", "M.TriggerExit:target"}},
                  {Action::None, kNone},
                  {Action::MoveIn, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}}}},
        Scenario{"resting_kinematic_mover_into_static",
                 true,
                 true,
                 false,
                 {{Action::None, kNone},
                  {Action::None, kNone},
                  {Action::None, kNone},
                  {Action::None, kNone},
                  {Action::MoveIn, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}},
                  {Action::None, {"T.TriggerStay:mover", "M.TriggerStay:target"}}}},
        // Two colliders without rigid bodies never meet.
        Scenario{"static_vs_static_is_silent", true, false, false, {{Action::MoveIn, kNone}, {Action::None, kNone}}},
        // A disabled collider leaves the world: the other side sees the end, it sees nothing; on
        // re-enabling the pair begins again.
        Scenario{"disabled_collider",
                 true,
                 true,
                 false,
                 {{Action::MoveIn, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}},
                  {Action::DisableTarget, {"M.TriggerExit:target"}},
                  {Action::None, kNone},
                  {Action::EnableTarget, {"T.TriggerEnter:mover", "M.TriggerEnter:target"}}}},
        Scenario{"inactive_object",
                 false,
                 true,
                 false,
                 {{Action::DeactivateTarget, kNone},
                  {Action::MoveIn, kNone},
                  {Action::None, kNone},
                  {Action::ActivateTarget, {"T.CollisionEnter:mover", "M.CollisionEnter:target"}},
                  {Action::None, {"T.CollisionStay:mover", "M.CollisionStay:target"}}}},
        Scenario{"mover_disabled_while_touching",
                 false,
                 true,
                 true,
                 {{Action::MoveIn, {"T.CollisionEnter:mover", "M.CollisionEnter:target"}},
                  {Action::DisableMover, {"T.CollisionExit:mover"}},
                  {Action::None, kNone}}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// A collider on a child of the rigid body's object notifies both objects; a deactivated object's
// collider costs the world nothing.
TEST(PhysicsContacts, ChildColliderNotifiesBodyObjectAndInactiveObjectsLeaveTheWorld) {
  Runtime runtime;
  PhysicsWorld physics;
  std::vector<std::string> log;

  // Has a rigid body but no collider of its own, so whatever it hears comes through the child's
  // collider.
  GameObject* body = GameObject::Create("body");
  body->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* bodyRec = body->AddComponent<Recorder>();
  bodyRec->log = &log;
  bodyRec->tag = "B";
  GameObject* child = GameObject::Create("child", &body->transform());
  child->AddComponent<BoxCollider>()->SetTrigger(true);
  auto* childRec = child->AddComponent<Recorder>();
  childRec->log = &log;
  childRec->tag = "C";

  GameObject* wall = GameObject::Create("wall");
  wall->AddComponent<BoxCollider>();
  // The child's and the wall's. They are counted as soon as they are added, before any step has
  // run.
  EXPECT_EQ(physics.ColliderCount(), 2u);

  runtime.Step(0.02f);
  // Compared without sorting: the collider's own object is told first, then the object with the
  // rigid body. The wall has no recorder and adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"C.TriggerEnter:wall", "B.TriggerEnter:wall"}));
  EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());

  body->SetActive(false);
  // Deactivating the parent takes the child's collider out at once, without waiting for a step.
  EXPECT_EQ(physics.ColliderCount(), 1u);
  log.clear();
  for (int i = 0; i < 3; ++i) runtime.Step(0.02f);
  // The pair was touching, yet the deactivated side hears neither an exit nor a stay.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(physics.ContactPairCount(), 0u);
}

// A hook that deactivates the other object (the world deactivator does) must not break the step.
class Deactivator : public Component {
 public:
  // Runs while the step is still delivering notifications, so it removes a collider from the world
  // in the middle of that work.
  void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

TEST(PhysicsContacts, HookMayDeactivateTheOtherObject) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* volume = GameObject::Create("volume");
  volume->AddComponent<Rigidbody>()->SetKinematic(true);
  // Reaches 5 units each way from the origin, enough to hold all five boxes.
  volume->AddComponent<BoxCollider>()->SetSize({10, 10, 10});
  volume->GetComponent<BoxCollider>()->SetTrigger(true);
  volume->AddComponent<Deactivator>();
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 5; ++i) {
    GameObject* box = GameObject::Create("box");
    box->layer = 8;
    box->AddComponent<BoxCollider>();
    // Centres at x = -2, -1, 0, 1 and 2, so every box starts inside the volume and all five are
    // switched off during the same step.
    box->transform().SetPosition({float(i) - 2, 0, 0});
    boxes.push_back(box);
  }
  runtime.Step(0.02f);
  for (GameObject* box : boxes) EXPECT_FALSE(box->activeSelf());
  // Only the volume is left.
  EXPECT_EQ(physics.ColliderCount(), 1u);
  runtime.Step(0.02f);
  // Checked after one more step: no pair with a deactivated box may remain.
  EXPECT_EQ(physics.ContactPairCount(), 0u);
}

TEST(PhysicsContacts, CollisionCarriesContactsNormalAndRelativeVelocity) {
  Runtime runtime;
  PhysicsWorld physics;
  // Keeps a copy of the collision, so that it can be examined after the step that delivered it.
  struct Probe : Component {
    Collision last;
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
      last = c;
      ++enters;
    }
  };
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  auto* probe = ground->AddComponent<Probe>();

  GameObject* wave = GameObject::Create("wave");
  wave->layer = 7;
  auto* rb = wave->AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  wave->AddComponent<SphereCollider>();
  // The sphere's lowest point is at 1.2 - 0.5 = 0.7 and the ground's top at 0.5. Sinking 0.05 a
  // step, it closes the gap of 0.2 in about four steps. Even after 40 steps it would have moved
  // only 4 along x, still above ground that reaches to 5.
  wave->transform().SetPosition({0, 1.2f, 0});
  runtime.Step(0.02f);
  // (0.1, -0.05) per step: (5, -2.5) units per second.
  for (int i = 0; i < 40 && probe->enters == 0; ++i) {
    wave->transform().Translate({0.1f, -0.05f, 0}, Space::World);
    runtime.Step(0.02f);
  }
  ASSERT_EQ(probe->enters, 1);
  const Collision& c = probe->last;
  EXPECT_EQ(c.collider, wave->GetComponent<SphereCollider>());
  EXPECT_EQ(c.rigidbody, rb);
  EXPECT_EQ(c.gameObject, wave);
  // Needed before GetContact(0) is read below.
  ASSERT_GE(c.contactCount, 1);
  // The normal points away from the wave, into the ground.
  EXPECT_LT(c.GetContact(0).normal.y, -0.9f);
  // The contact lies at the ground's top face, half of its height of 1.
  EXPECT_NEAR(c.GetContact(0).point.y, 0.5f, 0.05f);
  // The receiver is the ground, which stands still, so the relative velocity is that of the wave:
  // 0.1 / 0.02 = 5, with the sign of its movement.
  EXPECT_NEAR(c.relativeVelocity.x, 5.0f, 0.01f);
  EXPECT_NEAR(c.relativeVelocity.y, -2.5f, 0.01f);
  // No velocity was set on the body; it follows from how far the transform moved in the step.
  EXPECT_NEAR(rb->GetVelocity().x, 5.0f, 0.01f);
}

}  // namespace

// Components take only the notifications their class overrides, through a base class too, and an
// instantiated copy takes the same; the others are never called.
class TriggerStayOnly : public Component {
 public:
  int stays = 0;
  void OnTriggerStay(Collider&) override { ++stays; }
};
// Overrides nothing itself, so its hooks can only be found through the base class.
class InheritsTriggerStay : public TriggerStayOnly {};
class CollisionExitOnly : public Component {
 public:
  int exits = 0;
  void OnCollisionExit(const Collision&) override { ++exits; }
};

TEST(PhysicsContacts, OnlyTheNotificationsAClassOverridesAreCalled) {
  static_assert(detail::ContactHooksOf<Component>() == 0);
  static_assert(detail::ContactHooksOf<TriggerStayOnly>() == Component::kTriggerStayHook);
  static_assert(detail::ContactHooksOf<InheritsTriggerStay>() == Component::kTriggerStayHook);
  static_assert(detail::ContactHooksOf<CollisionExitOnly>() == Component::kCollisionExitHook);

  Runtime runtime;
  PhysicsWorld physics;
  auto volume = [](const char* name, bool trigger, const Vector3& at) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->SetTrigger(trigger);
    o->AddComponent<Rigidbody>()->SetKinematic(true);
    return o;
  };
  GameObject* sensor = volume("sensor", true, {0, 0, 0});
  auto* inherited = sensor->AddComponent<InheritsTriggerStay>();
  GameObject* copy = Instantiate(*sensor);
  copy->transform().SetPosition({0, 0, 10});
  GameObject* block = volume("block", false, {0, 0.5f, 0});
  auto* solidExits = block->AddComponent<CollisionExitOnly>();
  GameObject* wall = volume("wall", false, {0.5f, 0.5f, 0});
  volume("by the copy", false, {0, 0, 10});
  for (int i = 0; i < 3; ++i) runtime.Step(0.02f);
  EXPECT_EQ(inherited->stays, 4);  // the block and the wall, on the second and third steps
  EXPECT_EQ(copy->GetComponent<InheritsTriggerStay>()->stays, 2) << "the copy keeps its class's hooks";
  EXPECT_EQ(copy->GetComponent<InheritsTriggerStay>()->ContactHooks(), Component::kTriggerStayHook);
  wall->transform().SetPosition({0, 50, 0});
  runtime.Step(0.02f);
  EXPECT_EQ(solidExits->exits, 1) << "the block and the wall parted";
}

// An object takes the union of its components' notifications, kept as components come and go: the
// physics world passes over an object by that union alone, so a stale one would drop a component's
// notifications or keep walking a bare object.
TEST(PhysicsContacts, AnObjectTakesWhatItsComponentsTakeAsTheyComeAndGo) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* bare = GameObject::Create("bare");
  EXPECT_EQ(bare->ContactHooks(), 0) << "a transform takes no notification";
  GameObject* sensor = GameObject::Create("sensor");
  sensor->AddComponent<BoxCollider>()->SetTrigger(true);
  sensor->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* exits = sensor->AddComponent<CollisionExitOnly>();
  auto* stays = sensor->AddComponent<TriggerStayOnly>();
  EXPECT_EQ(sensor->ContactHooks(), Component::kTriggerStayHook | Component::kCollisionExitHook);
  GameObject* block = GameObject::Create("block");
  block->AddComponent<BoxCollider>();

  DestroyImmediate(exits);
  EXPECT_EQ(sensor->ContactHooks(), Component::kTriggerStayHook) << "the one left still takes its own";
  for (int i = 0; i < 3; ++i) runtime.Step(0.02f);
  EXPECT_EQ(stays->stays, 2);
  DestroyImmediate(stays);
  EXPECT_EQ(sensor->ContactHooks(), 0);
}
