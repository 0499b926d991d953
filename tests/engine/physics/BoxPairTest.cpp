// Box pairs with a trigger take the separating-axis test instead of Bullet's box-box contacts: the
// two must agree on every pose about whether the boxes touch, and the world must report trigger
// boxes touching exactly where solid ones would.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxPairAlgorithm.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

struct AnyContact : btDiscreteCollisionDetectorInterface::Result {
  int touching = 0;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= 0.005f) ++touching;
  }
};

bool BulletBoxesTouch(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
  btBoxShape boxA(halfA), boxB(halfB);
  boxA.setMargin(0);
  boxB.setMargin(0);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = a;
  input.m_transformB = b;
  AnyContact result;
  btBoxBoxDetector(&boxA, &boxB).getClosestPoints(input, result, nullptr);
  return result.touching > 0;
}

TEST(BoxPairs, SeparatingAxesAgreeWithBulletsBoxBoxOnRandomPoses) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0, 1);
  auto rotation = [&](bool square) {
    if (square) {  // the city's boxes: quarter turns about y
      return btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI * float(rng() % 4));
    }
    const btVector3 axis(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f);
    return btQuaternion(axis.length2() > 1e-6f ? axis.normalized() : btVector3(1, 0, 0), unit(rng) * SIMD_2_PI);
  };
  int overlaps = 0, separations = 0, edgeOnly = 0;
  for (int i = 0; i < 20000; ++i) {
    const bool square = i % 4 == 0;
    const btVector3 halfA(0.1f + 3 * unit(rng), 0.1f + 3 * unit(rng), 0.1f + 3 * unit(rng));
    const btVector3 halfB(0.1f + 3 * unit(rng), 0.1f + 3 * unit(rng), 0.1f + 3 * unit(rng));
    const btTransform a(rotation(square), btVector3(0, 0, 0));
    const btTransform b(rotation(square), btVector3(8 * unit(rng) - 4, 8 * unit(rng) - 4, 8 * unit(rng) - 4));
    btVector3 normal;
    btScalar depth = 0;
    const bool overlap = bullet::BoxesOverlap(a, halfA, b, halfB, &normal, &depth);
    ASSERT_EQ(overlap, BulletBoxesTouch(a, halfA, b, halfB)) << "pose " << i;
    if (overlap) {
      ++overlaps;
      EXPECT_GE(depth, 0.0f);
      EXPECT_NEAR(normal.length(), 1.0f, 1e-4f);
      // The normal points from b towards a.
      EXPECT_LE(normal.dot(b.getOrigin() - a.getOrigin()), 1e-4f) << "pose " << i;
    } else {
      ++separations;
      // Poses that only an edge axis separates: the boxes' bounds on every face axis overlap.
      btBoxShape boxA(halfA), boxB(halfB);
      boxA.setMargin(0);
      boxB.setMargin(0);
      btVector3 loA, hiA, loB, hiB;
      boxA.getAabb(a, loA, hiA);
      boxB.getAabb(b, loB, hiB);
      if (!square && TestAabbAgainstAabb2(loA, hiA, loB, hiB)) ++edgeOnly;
    }
  }
  // Enough of each kind for the comparison to mean something.
  EXPECT_GT(overlaps, 2000);
  EXPECT_GT(separations, 2000);
  EXPECT_GT(edgeOnly, 500);
}

class TouchCounter : public Component {
 public:
  int triggerEnters = 0, collisionEnters = 0, exits = 0;
  int Events() const { return triggerEnters + collisionEnters + exits; }
  void OnTriggerEnter(Collider&) override { ++triggerEnters; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(const Collision&) override { ++collisionEnters; }
  void OnCollisionExit(const Collision&) override { ++exits; }
};

// A turned kinematic box sweeps past a turned static box, once as a trigger and once solid (each
// in a lane of its own): both begin and end touching on the same steps. A trigger turned solid
// while touching goes on as a collision.
TEST(BoxPairs, TriggerBoxesTouchOnTheStepsSolidBoxesDo) {
  Runtime runtime;
  PhysicsWorld physics;
  auto lane = [](float z, bool trigger) {
    GameObject* wall = GameObject::Create("wall");
    wall->transform().SetPosition({0, 0, z});
    wall->transform().SetEulerAngles({0, 30, 20});
    wall->AddComponent<BoxCollider>()->SetSize({2, 3, 1});
    GameObject* mover = GameObject::Create(trigger ? "trigger" : "solid");
    mover->transform().SetPosition({-6, 1.2f, z + 0.4f});
    mover->transform().SetEulerAngles({10, 0, 45});
    mover->AddComponent<BoxCollider>()->SetTrigger(trigger);
    mover->AddComponent<Rigidbody>()->SetKinematic(true);
    return mover->AddComponent<TouchCounter>();
  };
  TouchCounter* trigger = lane(0, true);
  TouchCounter* solid = lane(50, false);
  std::vector<int> triggerSteps, solidSteps;
  for (int step = 0; step < 120; ++step) {
    for (TouchCounter* c : {trigger, solid}) c->transform().Translate({0.1f, 0, 0}, Space::World);
    const int triggerBefore = trigger->Events(), solidBefore = solid->Events();
    runtime.Step(0.02f);
    if (trigger->Events() != triggerBefore) triggerSteps.push_back(step);
    if (solid->Events() != solidBefore) solidSteps.push_back(step);
  }
  EXPECT_EQ(trigger->triggerEnters, 1);
  EXPECT_EQ(solid->collisionEnters, 1);
  EXPECT_EQ(trigger->exits, 1);
  EXPECT_EQ(solid->exits, 1);
  EXPECT_EQ(triggerSteps, solidSteps);

  trigger->transform().SetPosition({0, 0, 0});
  runtime.Step(0.02f);
  EXPECT_EQ(trigger->triggerEnters, 2);
  trigger->gameObject().GetComponent<BoxCollider>()->SetTrigger(false);
  runtime.Step(0.02f);
  EXPECT_EQ(trigger->collisionEnters, 1) << "touching on as a solid pair";
}

}  // namespace
