/*
 * Checks how transforms combine: placement and scale passed from parent to child, what
 * re-parenting keeps, the active state inherited through the hierarchy, Euler angle conversion and
 * the change counter. Objects are created straight into the fixture's runtime and no step is run,
 * so each getter has to give the right answer immediately after a setter. Vectors are compared
 * within a small tolerance because the rotations go through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"

using engine::GameObject;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class TransformTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
};

TEST_F(TransformTest, ChildFollowsParentPlacement) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  parent->transform().SetLocalPosition({5, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  ExpectNear(child->transform().GetPosition(), {7, 0, 0});  // forward turned to +x, scaled by 2
  ExpectNear(parent->transform().Forward(), {1, 0, 0});
  ExpectNear(child->transform().GetLossyScale(), {2, 2, 2});
  // The way back runs in reverse order: 7 - 5 leaves 2 along x, the turn undone makes that 2 along
  // z, and halving gives 1.
  ExpectNear(parent->transform().InverseTransformPoint({7, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  auto* a = GameObject::Create("a");
  a->transform().SetLocalPosition({10, 0, 0});
  auto* b = GameObject::Create("b");
  b->transform().SetLocalPosition({1, 2, 3});
  // With true the world position stays and the local one is worked out anew: 1 - 10 = -9 along x.
  b->transform().SetParent(&a->transform(), true);
  ExpectNear(b->transform().GetPosition(), {1, 2, 3});
  ExpectNear(b->transform().GetLocalPosition(), {-9, 2, 3});
  auto* c = GameObject::Create("c");
  c->transform().SetLocalPosition({1, 2, 3});
  // With false the local values stay, so the child moves in the world: 10 + 1 = 11 along x.
  c->transform().SetParent(&a->transform(), false);
  ExpectNear(c->transform().GetPosition(), {11, 2, 3});
  EXPECT_EQ(a->transform().ChildCount(), 2);
  // Without this call c would come second, since b was attached before it.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(a->transform().GetChild(0), &c->transform());
  EXPECT_EQ(a->transform().Find("b"), &b->transform());
}

// Collider sizes and fracture pieces take the world scale: it is measured along the object's own
// axes, so a child turned under a non-uniformly scaled parent has the lengths it shows, and
// re-parenting with the world placement kept leaves the world matrix as it was.
TEST_F(TransformTest, WorldScaleFollowsTheTurnsAndReparentingKeepsTheWorldMatrix) {
  struct Case {
    Vector3 parentScale, parentEuler, childEuler, childScale, lossy;
  };
  // In the first case the child's x axis lies along the parent's y, so its length is 1.2 * 3 =
  // 3.6. In the third its y lies along the parent's z, giving 2 * 4 = 8, and its z along the
  // parent's y, giving 3 * 1 = 3. The last one keeps the sign of a mirrored parent: 3 * -1 = -3.
  // The turns are quarter turns, so no shear arises that a position, rotation and scale could not
  // express.
  const Case cases[] = {
      {{1, 3, 1}, {0, 0, 0}, {0, 0, 90}, {1.2f, 1.2f, 1.2f}, {3.6f, 1.2f, 1.2f}},
      {{1, 3, 2}, {0, 90, 0}, {0, 0, 0}, {1, 1, 1}, {1, 3, 2}},
      {{2, 1, 4}, {0, 0, 0}, {90, 0, 0}, {1, 2, 3}, {2, 8, 3}},
      {{-1, 2, 1}, {0, 0, 0}, {0, 0, 0}, {3, 1, 1}, {-3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lossy.x << "," << c.lossy.y << "," << c.lossy.z);
    auto* parent = GameObject::Create("p");
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalEulerAngles(c.parentEuler);
    parent->transform().SetLocalPosition({1, 2, 3});
    auto* child = GameObject::Create("c", &parent->transform());
    child->transform().SetLocalEulerAngles(c.childEuler);
    child->transform().SetLocalScale(c.childScale);
    child->transform().SetLocalPosition({0.5f, 1, 0});
    ExpectNear(child->transform().GetLossyScale(), c.lossy);

    // A copy taken before the parent changes; both the detached and the re-attached child are
    // measured against it.
    const engine::Matrix4 world = child->transform().LocalToWorldMatrix();
    child->transform().SetParent(nullptr, true);
    ExpectNear(child->transform().GetLocalScale(), c.lossy);
    // Columns 0 to 2 hold the scaled axes and column 3 the translation; the fourth component of
    // each is dropped.
    for (int col = 0; col < 4; ++col)
      ExpectNear(Vector3(child->transform().LocalToWorldMatrix()[col]), Vector3(world[col]));
    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().GetLocalScale(), c.childScale);
    for (int col = 0; col < 4; ++col)
      ExpectNear(Vector3(child->transform().LocalToWorldMatrix()[col]), Vector3(world[col]));
  }
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto* o = GameObject::Create("o");
  o->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  // The object's own active flag was never touched, so leaving the hidden parent is enough to make
  // it active again.
  o->transform().SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}

TEST_F(TransformTest, EulerAnglesRoundTripInZXYOrder) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 180, 5}, {80, 270, 45}};
  for (const Vector3& e : cases) {
    const engine::Quaternion q = engine::EulerToQuaternion(e);
    const engine::Quaternion back = engine::EulerToQuaternion(engine::QuaternionToEuler(q));
    // The rotations are compared, not the angles, because different angle triples can describe the
    // same turn. A quaternion and its negative are the same rotation too, hence the absolute value
    // of the dot product.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(engine::EulerToQuaternion({0, 90, 0}) * engine::kForward, {1, 0, 0});
  ExpectNear(engine::EulerToQuaternion({90, 0, 0}) * engine::kForward, {0, -1, 0});  // pitch down
}

TEST_F(TransformTest, ChangeVersionGrowsForDescendantsOnly) {
  auto* p = GameObject::Create("p");
  auto* c = GameObject::Create("c", &p->transform());
  auto* other = GameObject::Create("other");
  // Only growth from these readings is checked, so the test does not depend on where the counters
  // start.
  const uint64_t cv = c->transform().GetChangeVersion(), ov = other->transform().GetChangeVersion();
  // The child's local values do not change here, but its world placement does, so its counter has
  // to move as well.
  p->transform().SetPosition({1, 0, 0});
  EXPECT_GT(c->transform().GetChangeVersion(), cv);
  EXPECT_EQ(other->transform().GetChangeVersion(), ov);
}

}  // namespace
