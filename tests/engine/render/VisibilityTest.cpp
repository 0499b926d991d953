#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The null backend: the same frustum tests as with GL, no drawing.
class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cameraObject = GameObject::Create("Main Camera");
    camera = cameraObject->AddComponent<Camera>();
    camera->isMainCamera = true;
  }
  MeshRenderer* Box(const Vector3& position) {
    GameObject* o = GameObject::Create("Box");
    o->transform().SetPosition(position);
    o->AddComponent<MeshFilter>(Primitives::Box());
    return o->AddComponent<MeshRenderer>();
  }
  Runtime runtime;
  RenderSystem render{runtime, nullptr};
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
};

TEST_F(VisibilityTest, FrustumDecidesWhatWasDrawnLastFrame) {
  struct Case {
    Vector3 position;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 10}, true},     // straight ahead along +z
      {{0, 0, -10}, false},   // behind
      {{0, 0, 2000}, false},  // past the far plane
      {{200, 0, 10}, false},  // far to the side
      {{0, 0, 0.5f}, true},   // straddles the near plane
  };
  std::vector<MeshRenderer*> boxes;
  for (const Case& c : cases) boxes.push_back(Box(c.position));
  for (MeshRenderer* b : boxes) EXPECT_FALSE(b->isVisible()) << "nothing is drawn before the first frame";
  runtime.Step(1.0f / 60);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->isVisible(), cases[i].visible) << "box at z " << cases[i].position.z;
  }
}

TEST_F(VisibilityTest, FollowsMovesDisablingAndTheCurrentCamera) {
  MeshRenderer* box = Box({0, 0, -10});
  runtime.Step(1.0f / 60);
  EXPECT_FALSE(box->isVisible());
  box->transform().SetPosition({0, 0, 10});
  EXPECT_FALSE(box->isVisible()) << "visibility is last frame's";
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(box->isVisible());

  box->SetEnabled(false);
  EXPECT_FALSE(box->isVisible());
  runtime.Step(1.0f / 60);
  box->SetEnabled(true);
  EXPECT_FALSE(box->isVisible()) << "it was not drawn while disabled";
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(box->isVisible());

  // Turning the camera around (yaw 180) makes another camera's view the one that counts.
  GameObject* other = GameObject::Create("Other");
  other->transform().SetEulerAngles({0, 180, 0});
  Camera* back = other->AddComponent<Camera>();
  Camera::SetCurrent(back);
  EXPECT_EQ(Camera::Current(), back);
  EXPECT_EQ(Camera::Main(), camera);
  runtime.Step(1.0f / 60);
  EXPECT_FALSE(box->isVisible());
  back->SetEnabled(false);
  EXPECT_EQ(Camera::Current(), camera);
  runtime.Step(1.0f / 60);
  EXPECT_TRUE(box->isVisible());
  Camera::SetCurrent(nullptr);
}

TEST_F(VisibilityTest, NoCameraDrawsNothing) {
  MeshRenderer* box = Box({0, 0, 10});
  cameraObject->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  runtime.Step(1.0f / 60);
  EXPECT_FALSE(box->isVisible());
}

// On demand (headless runs), the tests run only while someone reads: frames without a reader
// count nothing, the first read runs the tests at once, from where the renderers are then, and
// reads keep the tests running frame by frame until a lease of frames passes without one.
TEST_F(VisibilityTest, OnDemandTheTestsRunOnlyWhileSomeoneReads) {
  MeshRenderer* box = Box({0, 0, 10});
  render.SetVisibilityOnDemand(true);
  for (uint64_t i = 0; i <= RenderSystem::kVisibilityReadLease; ++i) runtime.Step(1.0f / 60);
  EXPECT_EQ(render.Stats().renderersDrawn, 0) << "nobody read for a lease: no tests";
  EXPECT_TRUE(box->isVisible()) << "a read runs them at once";
  EXPECT_EQ(render.Stats().renderersDrawn, 1);

  // Within the lease every frame is tested, so a move shows in the next frame as it would always.
  box->transform().SetPosition({0, 0, -10});
  EXPECT_TRUE(box->isVisible()) << "still the last frame's";
  runtime.Step(1.0f / 60);
  EXPECT_EQ(render.Stats().renderersCulled, 1);
  EXPECT_FALSE(box->isVisible());
  box->transform().SetPosition({0, 0, 10});
  for (uint64_t i = 0; i <= RenderSystem::kVisibilityReadLease; ++i) runtime.Step(1.0f / 60);
  EXPECT_EQ(render.Stats().renderersCulled + render.Stats().renderersDrawn, 0) << "the lease ran out";
  box->SetEnabled(false);
  EXPECT_FALSE(box->isVisible());
  box->SetEnabled(true);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(VisibilityTest, ScreenPointsAndRays) {
  cameraObject->transform().SetPosition({1, 2, 3});
  const Vector3 center(Platform::ScreenWidth() / 2.0f, Platform::ScreenHeight() / 2.0f, 0);
  const Ray ray = camera->ScreenPointToRay(center);
  EXPECT_NEAR(ray.direction.z, 1, 1e-4);
  EXPECT_NEAR(ray.origin.x, 1, 1e-4);

  // A point up and to the right shows up and to the right, with the distance along the view.
  const Vector3 screen = camera->WorldToScreenPoint({2, 3, 13});
  EXPECT_GT(screen.x, center.x);
  EXPECT_GT(screen.y, center.y);
  EXPECT_NEAR(screen.z, 10, 1e-3);
  const Vector3 back = camera->ScreenToWorldPoint(screen);
  EXPECT_NEAR(glm::length(back - Vector3(2, 3, 13)), 0, 1e-2);
  const Ray through = camera->ScreenPointToRay(screen);
  const Vector3 toPoint = glm::normalize(Vector3(2, 3, 13) - through.origin);
  EXPECT_NEAR(glm::dot(toPoint, through.direction), 1, 1e-4);
}

}  // namespace
}  // namespace engine
