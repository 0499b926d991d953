// Melting near a heat point, obstacles and tentacles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "game/Melter.h"
#include "game/Obstacle.h"
#include "game/Tentacles.h"

using namespace engine;

namespace {
constexpr float kDt = 0.05f;

struct MeltScene {
  Runtime runtime;
  GameObject* heat = GameObject::Create("heat");
  std::shared_ptr<Mesh> shared = std::make_shared<Mesh>("props");

  // A prop at `position` whose vertices sit at the given local points.
  Melter* Prop(const Vector3& position, std::vector<Vector3> points, bool restore) {
    shared->SetVertices(std::move(points));
    GameObject* o = GameObject::Create("prop");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>(shared);
    o->SetActive(false);
    Melter* m = o->AddComponent<Melter>();
    m->heatPoint = &heat->transform();
    m->restoreColor = restore;
    o->SetActive(true);
    return m;
  }
  static const std::vector<Color>& Colors(Melter& m) { return m.GetComponent<MeshFilter>()->GetSharedMesh()->Colors(); }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kDt)); ++i) runtime.Step(kDt);
  }
};
}  // namespace

TEST(Melting, FadesAtTwoThirdsPerSecondAtTheHeatPointAndNotAtAllFarAway) {
  MeltScene scene;
  scene.heat->transform().SetPosition({10, 0, 5});
  // The prop stands at the heat point: its vertex (0, 0, 0) is at distance 0 in world space, while
  // its stored position is more than 11 units from the heat point.
  Melter* m = scene.Prop({10, 0, 5}, {{0, 0, 0}, {2, 0, 0}, {0, 1.0f, 0}, {0, 1.2f, 0}}, false);
  scene.runtime.Step(kDt);  // the first frame fades twice: once at set-up, once in its update
  EXPECT_NEAR(MeltScene::Colors(*m)[0].a, 1 - 2 * (2.0f / 3) * kDt, 1e-4f);
  scene.Seconds(1.25f);  // 27 fades of 1/30
  EXPECT_NEAR(MeltScene::Colors(*m)[0].a, 0.1f, 1e-3f);
  scene.Seconds(0.25f);
  const auto& colors = MeltScene::Colors(*m);
  EXPECT_EQ(colors[0].a, 0);
  EXPECT_EQ(colors[1].a, 1);  // 2 units away
  EXPECT_LT(colors[2].a, 1);  // 1.0 is inside ln 3
  EXPECT_EQ(colors[3].a, 1);  // 1.2 is outside
  EXPECT_EQ(colors[0].r, 1);  // colour kept, only alpha fades
  // The shared mesh is untouched: the fade is this prop's own.
  EXPECT_TRUE(scene.shared->Colors().empty());
}

TEST(Melting, OnlyRestoreColorBringsAFadedVertexBack) {
  for (bool restore : {false, true}) {
    SCOPED_TRACE(restore);
    MeltScene scene;
    Melter* m = scene.Prop({0, 0, 0}, {{0, 0, 0}}, restore);
    scene.Seconds(0.5f);
    const float faded = MeltScene::Colors(*m)[0].a;
    ASSERT_LT(faded, 0.7f);
    scene.heat->transform().SetPosition({0, 0, 2});  // e^2 / 3: recovers at about 1.46 per second
    scene.Seconds(0.1f);
    if (restore) {
      EXPECT_GT(MeltScene::Colors(*m)[0].a, faded + 0.1f);
      scene.Seconds(1);
      EXPECT_EQ(MeltScene::Colors(*m)[0].a, 1);
    } else {
      EXPECT_EQ(MeltScene::Colors(*m)[0].a, faded);
    }
  }
}

TEST(Melting, APausedFrameFarFromTheHeatChangesNothing) {
  MeltScene scene;
  scene.heat->transform().SetPosition({0, 0, 1000});
  Melter* m = scene.Prop({0, 0, 0}, {{0, 0, 0}}, true);
  Time::SetTimeScale(0);
  scene.Seconds(0.1f);
  Time::SetTimeScale(1);
  EXPECT_EQ(MeltScene::Colors(*m)[0].a, 1);
}

TEST(Obstacles, KeepTheirRateAndOnlyTentaclesLashOutOnceAtTheirFirstTouch) {
  Runtime runtime;
  GameObject* rock = GameObject::Create("rock");
  Obstacle* obstacle = rock->AddComponent<Obstacle>();
  EXPECT_EQ(obstacle->GetDecreaseSizeMultiplier(), 50);
  obstacle->decreaseSizeMultiplier = 80;
  EXPECT_EQ(obstacle->GetDecreaseSizeMultiplier(), 80);
  EXPECT_FALSE(obstacle->currentlyCollided);
  obstacle->Collided();
  EXPECT_TRUE(obstacle->currentlyCollided);

  GameObject* squid = GameObject::Create("squid");
  Animator* animator = squid->AddComponent<Animator>();
  Tentacles* tentacles = squid->AddComponent<Tentacles>();
  EXPECT_EQ(tentacles->GetDecreaseSizeMultiplier(), 50);
  Obstacle& asObstacle = *tentacles;
  asObstacle.Collided();
  EXPECT_TRUE(tentacles->currentlyCollided);
  EXPECT_TRUE(animator->IsTriggerSet("Collision"));
  animator->ResetTrigger("Collision");  // as the hit animation consumes it
  for (int step = 0; step < 50; ++step) asObstacle.Collided();
  EXPECT_FALSE(animator->IsTriggerSet("Collision"));
}
