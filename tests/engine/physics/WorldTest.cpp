// Layer matrix, ray casts, bounds, mesh colliders replaced at run time, rigid-body motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class Counter : public Component {
 public:
  int enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(const Collision&) override { ++enters; }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision&) override { ++exits; }
};

GameObject* MakeBox(const char* name, int layer, const Vector3& position, const Vector3& size = {1, 1, 1},
                    bool trigger = false) {
  GameObject* o = GameObject::Create(name);
  o->layer = layer;
  o->transform().SetPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  return o;
}

std::shared_ptr<Mesh> CubeMesh(float size) {
  auto mesh = std::make_shared<Mesh>("cube");
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i)
    v.emplace_back(i & 1 ? size / 2 : -size / 2, i & 2 ? size / 2 : -size / 2, i & 4 ? size / 2 : -size / 2);
  mesh->SetVertices(v);
  return mesh;
}

std::shared_ptr<Mesh> SphereMesh(float radius, int rings, int segments) {
  auto mesh = std::make_shared<Mesh>("sphere");
  std::vector<Vector3> v;
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * float(r) / float(rings);
    for (int s = 0; s < segments; ++s) {
      const float theta = 6.2831853f * float(s) / float(segments);
      v.emplace_back(radius * std::sin(phi) * std::cos(theta), radius * std::cos(phi),
                     radius * std::sin(phi) * std::sin(theta));
    }
  }
  mesh->SetVertices(v);
  return mesh;
}

struct LayerCase {
  int moverLayer, targetLayer;
  std::vector<std::pair<int, int>> ignored;
  bool expectContact;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
  *os << c.moverLayer << " vs " << c.targetLayer << " with " << c.ignored.size() << " ignored pairs";
}

class LayerMatrix : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerMatrix, DecidesWhichPairsMeet) {
  const LayerCase& c = GetParam();
  Runtime runtime;
  PhysicsWorld physics;
  for (auto [a, b] : c.ignored) Physics::IgnoreLayerCollision(a, b);
  GameObject* target = MakeBox("target", c.targetLayer, {0, 0, 0});
  auto* counter = target->AddComponent<Counter>();
  GameObject* mover = MakeBox("mover", c.moverLayer, {0.5f, 0, 0}, {1, 1, 1}, true);
  mover->AddComponent<Rigidbody>()->SetKinematic(true);
  runtime.Step(0.02f);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, c.expectContact ? 1 : 0);
  EXPECT_EQ(counter->stays, c.expectContact ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, LayerMatrix,
                         ::testing::Values(LayerCase{7, 8, {}, true},             // all pairs on by default
                                           LayerCase{7, 8, {{7, 8}}, false},      // ignored pair
                                           LayerCase{7, 8, {{8, 7}}, false},      // symmetric
                                           LayerCase{7, 9, {{7, 8}}, true},       // other pairs untouched
                                           LayerCase{31, 31, {{31, 31}}, false},  // same layer
                                           LayerCase{0, 10, {{0, 9}, {7, 10}}, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) {
                           return "case" + std::to_string(info.index) + "_" + std::to_string(info.param.moverLayer) +
                                  "_vs_" + std::to_string(info.param.targetLayer);
                         });

TEST(PhysicsLayers, ChangingTheMatrixOrALayerWhileTouchingEndsAndRestartsThePair) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* target = MakeBox("target", 8, {0, 0, 0});
  auto* counter = target->AddComponent<Counter>();
  GameObject* mover = MakeBox("mover", 7, {0.5f, 0, 0});
  mover->AddComponent<Rigidbody>()->SetKinematic(true);
  runtime.Step(0.02f);
  ASSERT_EQ(counter->enters, 1);

  Physics::IgnoreLayerCollision(7, 8, true);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 7));
  runtime.Step(0.02f);
  EXPECT_EQ(counter->exits, 1);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->stays, 0);

  Physics::IgnoreLayerCollision(7, 8, false);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 2);

  mover->layer = 9;
  Physics::IgnoreLayerCollision(9, 8, true);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->exits, 2);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(7, 8));
}

// Layers that can never meet the rest (here 11 and 12, as debris and its floor) are simulated
// apart: they still meet each other, rays and gravity reach them, and joining them to the rest again
// brings back the pairs across, for colliders made while they were apart too.
TEST(PhysicsLayers, AGroupOfLayersCutOffFromTheRestStillSimulatesAndJoinsBack) {
  Runtime runtime;
  PhysicsWorld physics;
  auto cutOff = [](bool ignore) {
    for (int l = 0; l < 32; ++l) {
      if (l == 11 || l == 12) continue;
      Physics::IgnoreLayerCollision(11, l, ignore);
      Physics::IgnoreLayerCollision(12, l, ignore);
    }
  };
  GameObject* oldFloor = MakeBox("old floor", 12, {0, -0.5f, 0}, {20, 1, 20});
  cutOff(true);
  GameObject* floor = MakeBox("floor", 12, {40, -0.5f, 0}, {20, 1, 20});
  GameObject* wall = MakeBox("wall", 8, {0, 0, -30}, {4, 4, 1});
  GameObject* cube = MakeBox("cube", 11, {40, 2, 0});
  cube->AddComponent<Rigidbody>();
  GameObject* sinker = MakeBox("sinker", 8, {0, 2, 0});  // meets neither floor while they are apart
  sinker->AddComponent<Rigidbody>();
  for (int i = 0; i < 60; ++i) runtime.Step(0.02f);
  EXPECT_NEAR(cube->transform().GetPosition().y, 0.5f, 0.05f);
  EXPECT_LT(sinker->transform().GetPosition().y, -0.5f);

  std::vector<RaycastHit> hits;
  ASSERT_EQ(physics.RaycastAll({40, 10, 0}, {0, -1, 0}, 100, PhysicsWorld::kAllLayers, hits), 2);
  EXPECT_EQ(&hits[0].collider->gameObject(), cube);
  EXPECT_EQ(&hits[1].collider->gameObject(), floor);
  ASSERT_EQ(physics.RaycastAll({0, 0, -40}, {0, 0, 1}, 100, (1u << 8) | (1u << 12), hits), 2);
  EXPECT_EQ(&hits[0].collider->gameObject(), wall);
  EXPECT_EQ(&hits[1].collider->gameObject(), oldFloor);

  // Joined again: a box on layer 8 lands on the floors made before and while they were apart.
  cutOff(false);
  GameObject* lander = MakeBox("lander", 8, {40, 3, 3});
  lander->AddComponent<Rigidbody>();
  GameObject* oldLander = MakeBox("old lander", 8, {0, 3, 3});
  oldLander->AddComponent<Rigidbody>();
  Physics::SetGravity({0, -20, 0});
  for (int i = 0; i < 60; ++i) runtime.Step(0.02f);
  EXPECT_NEAR(lander->transform().GetPosition().y, 0.5f, 0.05f);
  EXPECT_NEAR(oldLander->transform().GetPosition().y, 0.5f, 0.05f);

  // Cut off again: the cube on the floor keeps resting there, under the new gravity.
  cutOff(true);
  cube->transform().SetPosition({43, 4, 3});
  for (int i = 0; i < 60; ++i) runtime.Step(0.02f);
  EXPECT_NEAR(cube->transform().GetPosition().y, 0.5f, 0.05f);
  EXPECT_EQ(physics.GetGravity(), Vector3(0, -20, 0));
}

// In a group where moving bodies cannot meet each other (11 meets only 12), the search for pairs
// leaves out moving against moving: a still volume added in a body's path is still met within the
// step it is crossed, and once a moving body on 12 can meet one on 11 the two meet too.
TEST(PhysicsLayers, WhereMovingBodiesCannotMeetTheyStillMeetWhatIsStillAndEachOtherOnceTheyCan) {
  Runtime runtime;
  PhysicsWorld physics;
  for (int l = 0; l < 32; ++l) {
    if (l != 12) Physics::IgnoreLayerCollision(11, l);
    if (l != 11) Physics::IgnoreLayerCollision(12, l);
  }
  GameObject* floor = MakeBox("floor", 12, {0, -0.5f, 0}, {40, 1, 40});
  GameObject* mover = MakeBox("mover", 11, {-10, 3, 0});
  mover->AddComponent<Rigidbody>()->SetKinematic(true);
  runtime.Step(0.02f);
  runtime.Step(0.02f);
  runtime.Step(0.02f);  // the floor has settled in the tree of still bodies

  // A still gate appears just ahead of the mover, which crosses it within two steps.
  GameObject* gate = MakeBox("gate", 12, {-9, 3, 0}, {0.5f, 2, 2}, true);
  auto* gateCounter = gate->AddComponent<Counter>();
  for (int i = 0; i < 2; ++i) {
    mover->transform().Translate({1.0f, 0, 0}, Space::World);
    runtime.Step(0.02f);
  }
  EXPECT_EQ(gateCounter->enters, 1) << "met while it waited among the moving bodies";

  // A moving body on 12 overlapping the mover: now moving bodies of the group can meet.
  GameObject* other = MakeBox("other", 12, {-8, 3, 0.5f}, {1, 1, 1}, true);
  other->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* otherCounter = other->AddComponent<Counter>();
  runtime.Step(0.02f);
  runtime.Step(0.02f);
  runtime.Step(0.02f);
  EXPECT_EQ(otherCounter->enters, 1);
  EXPECT_GE(otherCounter->stays, 1);
  (void)floor;
}

TEST(PhysicsRaycast, CollectsEveryHitSortedAndFiltered) {
  Runtime runtime;
  PhysicsWorld physics;
  MakeBox("far", 8, {0, 0, 15});
  MakeBox("near", 8, {0, 0, 5});
  MakeBox("middle", 9, {0, 0, 10});
  MakeBox("trigger", 8, {0, 0, 12}, {1, 1, 1}, true);
  MakeBox("behind", 8, {0, 0, -5});
  MakeBox("aside", 8, {3, 0, 8});
  MakeBox("hidden", 8, {0, 0, 7})->SetActive(false);

  struct Case {
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<const char*> names;
  };
  const std::vector<Case> cases = {
      {100, Physics::kAllLayers, QueryTriggerInteraction::Collide, {"near", "middle", "trigger", "far"}},
      {Physics::kInfinity, 1u << 8, QueryTriggerInteraction::Collide, {"near", "trigger", "far"}},
      {100, Physics::kAllLayers, QueryTriggerInteraction::Ignore, {"near", "middle", "far"}},
      {10, Physics::kAllLayers, QueryTriggerInteraction::Collide, {"near", "middle"}},
      {4, Physics::kAllLayers, QueryTriggerInteraction::Collide, {}},
      {100, 1u << 3, QueryTriggerInteraction::Collide, {}},
  };
  for (const Case& c : cases) {
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(hits.size(), c.names.size()) << "max " << c.maxDistance << " mask " << c.mask;
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].collider->gameObject().name, c.names[i]);
  }

  const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_NEAR(hits[0].distance, 4.5f, 0.02f);
  EXPECT_NEAR(hits[0].point.z, 4.5f, 0.02f);
  EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 9.5f, 0.02f);
  EXPECT_NEAR(hits[3].distance, 14.5f, 0.02f);

  RaycastHit nearest;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nearest, 100, 1u << 9));
  EXPECT_EQ(nearest.collider->gameObject().name, "middle");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, nearest));
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());  // no direction, no hits
  // A ray that starts inside a collider does not hit that collider.
  const auto fromInside = Physics::RaycastAll({0, 0, 5}, {0, 0, 1}, 100, 1u << 9);
  ASSERT_EQ(fromInside.size(), 1u);
  EXPECT_NEAR(fromInside[0].distance, 4.5f, 0.02f);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 5}, {0, 0, 1}, 100, 1u << 8)[0].collider->gameObject().name, "trigger");
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Picking and aiming take the hit point and normal as exact: rays against a sphere and a box
// from several directions agree with the analytic intersection to 1e-3.
TEST(PhysicsRaycast, HitsAreExactOnSpheresAndBoxes) {
  Runtime runtime;
  PhysicsWorld physics;
  const Vector3 centre{0.4f, -0.3f, 10};
  constexpr float kRadius = 2;
  GameObject* ball = GameObject::Create("ball");
  ball->transform().SetPosition(centre);
  ball->AddComponent<SphereCollider>()->SetRadius(kRadius);
  // A 4 x 2 x 6 box whose top face is at y = 21.
  MakeBox("roof", 0, {30, 20, 3}, {4, 2, 6});
  runtime.Step(0.02f);

  struct Ray {
    Vector3 origin, direction;
  };
  for (const Ray r : {Ray{{0, 0, 0}, {0.05f, 0.12f, 1}}, Ray{{0, 0, 0}, {0.15f, -0.1f, 1}},
                      Ray{{3, 1, 2}, {-0.3f, -0.1f, 1}}, Ray{{0.4f, 12, 10}, {0, -1, 0}}}) {
    SCOPED_TRACE(testing::Message() << r.direction.x << " " << r.direction.y << " " << r.direction.z);
    const Vector3 d = glm::normalize(r.direction);
    // |o + t d - c| = R, nearest root.
    const Vector3 oc = r.origin - centre;
    const float b = glm::dot(oc, d);
    const float t = -b - std::sqrt(b * b - (glm::dot(oc, oc) - kRadius * kRadius));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(r.origin, r.direction, hit, 100, 1u << 0));
    EXPECT_NEAR(hit.distance, t, 1e-3f);
    ExpectNear(hit.normal, glm::normalize(r.origin + d * t - centre), 1e-3f);
  }
  for (const Ray r : {Ray{{31, 30, 2}, {0.1f, -1, 0.2f}}, Ray{{29, 25, 4}, {-0.2f, -1, -0.1f}}}) {
    const Vector3 d = glm::normalize(r.direction);
    const float t = (r.origin.y - 21) / -d.y;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(r.origin, r.direction, hit, 100));
    EXPECT_NEAR(hit.distance, t, 1e-3f);
    EXPECT_NEAR(hit.point.y, 21, 1e-3f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f);
  }
}

TEST(PhysicsRaycast, SeesMovedCollidersAfterTheNextStep) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* box = MakeBox("box", 0, {0, 0, 5});
  runtime.Step(0.02f);
  box->transform().SetPosition({0, 0, 20});
  runtime.Step(0.02f);
  const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 19.5f, 0.02f);
}

TEST(PhysicsBounds, WorldBoundsOfEachShapeAndContains) {
  Runtime runtime;
  GameObject* o = GameObject::Create("o");
  o->transform().SetPosition({10, 0, 0});
  o->transform().SetLocalScale({2, 2, 2});
  auto* box = o->AddComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});
  box->SetSize({2, 2, 2});
  Bounds b = box->GetBounds();
  EXPECT_NEAR(b.center.y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.Size().x, 4.0f, 1e-5f);
  EXPECT_TRUE(b.Contains({10, 3.9f, 0}));
  EXPECT_FALSE(b.Contains({10, 4.1f, 0}));

  o->transform().SetEulerAngles({0, 45, 0});
  EXPECT_NEAR(box->GetBounds().Size().x, 4.0f * std::sqrt(2.0f), 1e-4f);

  auto* sphere = o->AddComponent<SphereCollider>();
  sphere->SetRadius(1.5f);
  EXPECT_NEAR(sphere->GetBounds().Size().z, 6.0f, 1e-5f);

  auto* mesh = o->AddComponent<MeshCollider>();
  mesh->SetMesh(CubeMesh(1));
  EXPECT_NEAR(mesh->GetBounds().Size().y, 2.0f, 1e-4f);
  EXPECT_NEAR(mesh->GetBounds().center.x, 10.0f, 1e-4f);
}

TEST(PhysicsMeshCollider, ReplacedMeshChangesContactsAndLargeMeshesAreSimplified) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* target = MakeBox("target", 8, {2, 0, 0});
  auto* counter = target->AddComponent<Counter>();

  GameObject* wave = GameObject::Create("wave");
  wave->layer = 7;
  wave->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* collider = wave->AddComponent<MeshCollider>();
  EXPECT_FALSE(collider->IsInWorld());  // no mesh yet
  collider->SetMesh(CubeMesh(1));
  EXPECT_TRUE(collider->IsInWorld());
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 0);

  collider->SetMesh(CubeMesh(4));  // reaches x = 2 - 0.5
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 1);
  runtime.Step(0.02f);
  collider->SetMesh(CubeMesh(4.2f));  // a refresh of the same contact persists, it does not begin again
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 1);
  EXPECT_EQ(counter->stays, 2);

  collider->SetMesh(CubeMesh(1));
  runtime.Step(0.02f);
  EXPECT_EQ(counter->exits, 1);

  collider->SetMesh(SphereMesh(2.0f, 40, 50));  // about 2,000 vertices
  EXPECT_LE(collider->HullPointCount(), 64);
  EXPECT_GE(collider->HullPointCount(), 12);
  const Bounds b = collider->GetBounds();
  EXPECT_NEAR(b.Size().x, 4.0f, 0.3f);
  EXPECT_NEAR(b.Size().y, 4.0f, 0.3f);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 2);
}

// A simplified hull keeps each direction's extreme vertex: a cloud whose extremes lie at scattered
// indices (some tied) still gives a hull whose bounds are exactly the cloud's.
TEST(PhysicsMeshCollider, SimplifiedHullKeepsTheExtremeVertices) {
  Runtime runtime;
  PhysicsWorld physics;
  std::vector<Vector3> cloud;
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / float(1 << 24) * 2 - 1;  // -1..1
  };
  for (int i = 0; i < 700; ++i) cloud.push_back({next(), next() * 0.5f, next() * 2});
  cloud[137] = {3, 0, 0};
  cloud[138] = {3, 0, 0};  // a tie: one point of the two is enough
  cloud[421] = {0, -2, 0};
  cloud[699] = {0, 0, 5};
  auto mesh = std::make_shared<Mesh>("cloud");
  mesh->SetVertices(cloud);
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : cloud) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  GameObject* object = GameObject::Create("cloud");
  auto* collider = object->AddComponent<MeshCollider>();
  collider->SetMesh(mesh);
  EXPECT_GE(collider->HullPointCount(), 6);
  EXPECT_LE(collider->HullPointCount(), 50);
  const Bounds b = collider->GetBounds();
  const Bounds expected = Bounds::FromMinMax(lo, hi);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(b.Min()[axis], expected.Min()[axis]) << axis;
    EXPECT_EQ(b.Max()[axis], expected.Max()[axis]) << axis;
  }
}

// The wave bakes into one mesh and hands it to its collider again every 0.1 s: the hull is
// reshaped in place and contacts follow it as they do a new mesh.
TEST(PhysicsMeshCollider, TheSameMeshEditedAndSetAgainReshapesTheHull) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* target = MakeBox("target", 8, {2, 0, 0});
  auto* counter = target->AddComponent<Counter>();
  GameObject* wave = GameObject::Create("wave");
  wave->layer = 7;
  wave->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* collider = wave->AddComponent<MeshCollider>();
  const std::shared_ptr<Mesh> baked = CubeMesh(1);
  collider->SetMesh(baked);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 0);

  auto scaleTo = [&](float size) {
    for (Vector3& v : baked->EditVertices()) v = glm::sign(v) * (size / 2);
    baked->MarkChanged();
    collider->SetMesh(baked);
  };
  scaleTo(4);
  EXPECT_NEAR(collider->GetBounds().Size().x, 4, 1e-4f);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 1);
  scaleTo(1);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->exits, 1);

  // Many vertices on the same mesh: simplified, and still in place.
  baked->SetVertices(SphereMesh(2.0f, 40, 50)->Vertices());
  collider->SetMesh(baked);
  EXPECT_LE(collider->HullPointCount(), 64);
  EXPECT_NEAR(collider->GetBounds().Size().y, 4.0f, 0.3f);
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 2);
}

// The wave's trigger box is resized every frame and its object rescaled with the size.
TEST(PhysicsShapes, ResizingRescalingAndTriggerSwitchChangeContacts) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* target = MakeBox("target", 8, {3, 0, 0});
  auto* counter = target->AddComponent<Counter>();
  GameObject* wave = MakeBox("wave", 7, {0, 0, 0});
  wave->AddComponent<Rigidbody>()->SetKinematic(true);
  auto* box = wave->GetComponent<BoxCollider>();
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 0);

  box->SetSize({5.2f, 1, 1});  // reaches x = 2.6 > 2.5
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 1);
  box->SetSize({1, 1, 1});
  runtime.Step(0.02f);
  EXPECT_EQ(counter->exits, 1);

  wave->transform().SetLocalScale({5.2f, 1, 1});
  runtime.Step(0.02f);
  EXPECT_EQ(counter->enters, 2);
  EXPECT_NEAR(box->GetBounds().Max().x, 2.6f, 1e-4f);

  // A solid contact that becomes a trigger contact ends as a collision and begins as a trigger.
  struct Kinds : Component {
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider&) override { seen.push_back("TriggerEnter"); }
    void OnCollisionExit(const Collision&) override { seen.push_back("CollisionExit"); }
  };
  auto* kinds = target->AddComponent<Kinds>();
  box->SetTrigger(true);
  runtime.Step(0.02f);
  std::sort(kinds->seen.begin(), kinds->seen.end());
  EXPECT_EQ(kinds->seen, (std::vector<std::string>{"CollisionExit", "TriggerEnter"}));
}

TEST(PhysicsRigidbody, GravityImpulsesAndTorqueInLocalAxes) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* ball = GameObject::Create("ball");
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetMass(2);
  rb->SetAngularDrag(0);
  ball->AddComponent<SphereCollider>();
  ball->transform().SetPosition({0, 100, 0});
  // Frames of 1/60 s: the world still steps by 0.02 s, 50 times in one second.
  for (int i = 0; i < 60; ++i) runtime.Step(1.0f / 60);
  EXPECT_NEAR(rb->GetVelocity().y, -9.81f, 0.05f);
  EXPECT_NEAR(ball->transform().GetPosition().y, 100 - 0.5f * 9.81f * 1.0f, 0.2f);

  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 0});
  rb->SetMass(1);
  rb->AddForce({0, 7.5f, -2}, ForceMode::Impulse);
  EXPECT_NEAR(rb->GetVelocity().y, 7.5f, 1e-4f);
  EXPECT_NEAR(rb->GetVelocity().z, -2.0f, 1e-4f);
  const float y = ball->transform().GetPosition().y;
  for (int i = 0; i < 50; ++i) runtime.Step(0.02f);
  EXPECT_NEAR(ball->transform().GetPosition().y - y, 7.5f, 0.01f);

  // Impulse torque in the body's own axes: a sphere of mass 1 and radius 0.5 has I = 0.1.
  rb->SetVelocity({0, 0, 0});
  ball->transform().SetEulerAngles({0, 90, 0});
  runtime.Step(0.02f);
  rb->SetAngularVelocity({0, 0, 0});
  rb->AddRelativeTorque({0.1f, 0, 0}, ForceMode::Impulse);
  const Vector3 expected = ball->transform().TransformDirection({1, 0, 0});
  const Vector3 w = rb->GetAngularVelocity();
  EXPECT_NEAR(w.x, expected.x, 1e-3f);
  EXPECT_NEAR(w.z, expected.z, 1e-3f);
  EXPECT_NEAR(glm::length(w), 1.0f, 1e-3f);

  rb->SetKinematic(true);
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // a kinematic body ignores forces
  ball->transform().SetPosition({0, 0, 0});
  runtime.Step(0.02f);
  runtime.Step(0.02f);
  EXPECT_NEAR(ball->transform().GetPosition().y, 0.0f, 1e-5f);
}

TEST(PhysicsRigidbody, DynamicBodyRestsOnStaticGroundAndIsPushedByKinematicWall) {
  Runtime runtime;
  PhysicsWorld physics;
  MakeBox("ground", 0, {0, -0.5f, 0}, {40, 1, 40});
  GameObject* crate = MakeBox("crate", 8, {0, 0.5f, 0});
  crate->AddComponent<Rigidbody>();
  for (int i = 0; i < 50; ++i) runtime.Step(0.02f);
  EXPECT_NEAR(crate->transform().GetPosition().y, 0.5f, 0.05f);

  GameObject* wall = MakeBox("wall", 7, {-2, 1, 0}, {1, 2, 4});
  wall->AddComponent<Rigidbody>()->SetKinematic(true);
  for (int i = 0; i < 50; ++i) {
    wall->transform().Translate({0.1f, 0, 0}, Space::World);
    runtime.Step(0.02f);
  }
  // The wall moved 5 units; the crate was pushed ahead of it.
  EXPECT_GT(crate->transform().GetPosition().x, 2.0f);
}

// An endless plane holds hulls up wherever they land, far from its origin too, meets only the
// layers its matrix allows, and rays hit its top face.
TEST(PhysicsPlane, HullsLandOnItAnywhereAndRaysHitIt) {
  Runtime runtime;
  PhysicsWorld physics;
  GameObject* ground = GameObject::Create("ground");
  ground->layer = 12;
  ground->AddComponent<PlaneCollider>();
  physics.IgnoreLayerCollision(12, 9);
  struct Case {
    Vector3 start;
    int layer;
    float restingY;  // the cube's centre, half a unit above the plane, or fallen through it
  };
  // From high above, far out, sunk halfway in (pushed out on top), and on a layer it ignores.
  const std::vector<Case> cases = {
      {{0, 6, 0}, 8, 0.5f}, {{5000, 3, -7000}, 8, 0.5f}, {{4, -0.2f, 4}, 8, 0.5f}, {{0, 2, 0}, 9, -1.0f}};
  std::vector<GameObject*> cubes;
  for (const Case& c : cases) {
    GameObject* cube = GameObject::Create("cube");
    cube->layer = c.layer;
    cube->transform().SetPosition(c.start);
    cube->AddComponent<Rigidbody>();
    cube->AddComponent<MeshCollider>()->SetMesh(CubeMesh(1));
    cubes.push_back(cube);
  }
  for (int i = 0; i < 100; ++i) runtime.Step(0.02f);
  for (size_t i = 0; i < cases.size(); ++i) {
    const float y = cubes[i]->transform().GetPosition().y;
    if (cases[i].restingY > 0) {
      EXPECT_NEAR(y, cases[i].restingY, 0.05f) << "cube " << i;
    } else {
      EXPECT_LT(y, cases[i].restingY) << "cube " << i;
    }
  }

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({300, 10, 40}, {0, -1, 0}, hit, 100, 1u << 12));
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  const Bounds b = ground->GetComponent<PlaneCollider>()->GetBounds();
  EXPECT_TRUE(b.Contains({PlaneCollider::kBoundsReach * 0.9f, 0, -PlaneCollider::kBoundsReach * 0.9f}));
  EXPECT_FLOAT_EQ(b.Size().y, 0.0f);
}

// The body's centre is the collider's centre; the object's own origin is written back around it.
TEST(PhysicsRigidbody, OffsetColliderCentreAndScaleAreKeptWhenWritingBack) {
  Runtime runtime;
  PhysicsWorld physics;
  MakeBox("ground", 0, {0, -0.5f, 0}, {40, 1, 40});
  GameObject* crate = GameObject::Create("crate");
  crate->transform().SetPosition({0, 3, 0});
  crate->transform().SetLocalScale({2, 2, 2});
  crate->AddComponent<Rigidbody>();
  auto* box = crate->AddComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});  // 2 units above the origin once scaled
  box->SetSize({1, 1, 1});    // 2 units tall once scaled
  for (int i = 0; i < 100; ++i) runtime.Step(0.02f);
  // Resting: the box's bottom (origin + 2 - 1) on the ground's top at 0.
  EXPECT_NEAR(crate->transform().GetPosition().y, -1.0f, 0.05f);
  EXPECT_NEAR(box->GetBounds().Min().y, 0.0f, 0.05f);
  EXPECT_NEAR(glm::length(crate->GetComponent<Rigidbody>()->GetVelocity()), 0.0f, 0.05f);
}

TEST(PhysicsWorldLifecycle, ExistingCollidersJoinAndCopiesKeepTheirSettings) {
  Runtime runtime;
  GameObject* early = MakeBox("early", 0, {0, 0, 0}, {2, 2, 2}, true);
  early->AddComponent<Rigidbody>()->SetKinematic(true);
  {
    PhysicsWorld physics;
    EXPECT_EQ(physics.ColliderCount(), 1u);
    GameObject* copy = Instantiate(*early);
    auto* box = copy->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->GetSize(), Vector3(2, 2, 2));
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(physics.ColliderCount(), 2u);
    runtime.Step(0.02f);
  }
  // The world is gone: the colliders are out of it and the frame still runs.
  EXPECT_FALSE(early->GetComponent<BoxCollider>()->IsInWorld());
  EXPECT_EQ(PhysicsWorld::Current(), nullptr);
  runtime.Step(0.02f);
  EXPECT_THROW(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}), std::logic_error);
}

}  // namespace
