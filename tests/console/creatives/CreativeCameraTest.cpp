/*
 * Exercises a camera tool that takes over the view from the game camera, together with the time
 * stop and the erasing of saved data. The camera tests create a game camera and a tool in one
 * runtime, change the tool's fields or the game camera, step frames of a fixed length and compare
 * the resulting position, rotation and current camera. The order of creation matters, because the
 * tool starts from the game camera that exists at that moment. Expected warnings are counted
 * against a total taken just before the call that raises them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "data/DataBankSaver.h"
#include "data/DataProvider.h"
#include "data/TempSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

class CreativeCameraTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Time::SetTimeScale(1); }
  // The time scale and timeStopped are static, so a test that ends with time stopped, as the
  // controls test does, would otherwise hand both to the next one.
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    CreativeDefaultDebugs::timeStopped = false;
  }
  Camera* MakeGameCamera(Vector3 position, float fov = 50) {
    GameObject* o = GameObject::Create("Main Camera");
    o->transform().SetPosition(position);
    // The tilt of 10 and turn of 30 degrees make the copied rotation differ from identity, so a
    // test that needs plain world axes has to reset the tool's rotation first.
    o->transform().SetEulerAngles({10, 30, 0});
    Camera* c = o->AddComponent<Camera>();
    c->isMainCamera = true;
    c->fieldOfView = fov;
    return c;
  }
  CreativeCamera* MakeTool() {
    GameObject* o = GameObject::Create("Tovi Creative Camera");
    engine::DontDestroyOnLoad(*o);
    return o->AddComponent<CreativeCamera>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(kFrame);
  }
  static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }

  engine::Runtime runtime;
  engine::RenderSystem render{runtime, nullptr};
};

TEST_F(CreativeCameraTest, StartsInactiveWhereTheGameCameraIsAndTakesOverWhenActivated) {
  Camera* game = MakeGameCamera({1, 2, 3}, 45);
  CreativeCamera* tool = MakeTool();
  EXPECT_FALSE(tool->GetIsActive());
  EXPECT_EQ(Camera::Current(), game);
  // No frame has run yet, so the tool must report the game camera's position and field of view
  // right after AddComponent.
  ExpectNear(tool->GetAbsolutePosition(), {1, 2, 3});
  EXPECT_FLOAT_EQ(tool->GetFieldOfView(), 45);

  tool->SetIsActive(true);
  EXPECT_TRUE(tool->GetIsActive());
  EXPECT_EQ(Camera::Current(), tool->OwnCamera());
  EXPECT_EQ(Camera::Main(), game) << "the game camera stays the main one";
  EXPECT_EQ(tool->PreviousCamera(), game);
  tool->SetIsActive(false);
  EXPECT_EQ(Camera::Current(), game);
}

TEST_F(CreativeCameraTest, ControlsArePerFrameSpeedsThatIgnoreTimeScale) {
  MakeGameCamera({0, 0, 0});
  CreativeCamera* tool = MakeTool();
  // Identity rotation (w comes first) lines the camera's axes up with the world's, so sideways,
  // vertical and zoom movement can be read straight off x, y and z.
  tool->transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
  CreativeDefaultDebugs::SetTimeStop(true);  // footage of a frozen moment still needs a moving camera

  // An offset of 1 covers 10 units in 30 frames, a third of a unit per frame. The 3 frames at -1
  // below therefore give 1 unit down, and a zoom of 3 moves 1 unit forward per frame, so 2 frames
  // give 2.
  tool->offset.value = {1, 0};
  Frames(30);
  ExpectNear(tool->GetAbsolutePosition(), {10, 0, 0});
  tool->offset.value = {0, -1};
  Frames(3);
  ExpectNear(tool->GetAbsolutePosition(), {10, -1, 0});
  tool->offset.value = {0, 0};
  tool->zoom.value = 3;
  Frames(2);
  ExpectNear(tool->GetAbsolutePosition(), {10, -1, 2});
  tool->zoom.value = 0;

  // Angles go in degrees per frame: 2 for 10 frames makes 20, and the 10 frames after release must
  // add nothing.
  tool->yaw.value = 2;
  Frames(10);
  EXPECT_NEAR(tool->transform().GetEulerAngles().y, 20, 1e-3);
  tool->yaw.value = 0;  // released
  Frames(10);
  EXPECT_NEAR(tool->transform().GetEulerAngles().y, 20, 1e-3);
  ExpectNear(tool->transform().Forward(), {std::sin(glm::radians(20.0f)), 0, std::cos(glm::radians(20.0f))});

  // Pitch turns about the camera's right, roll about its forward.
  tool->transform().SetRotation(engine::Quaternion(1, 0, 0, 0));
  tool->pitch.value = 3;
  Frames(10);
  EXPECT_NEAR(tool->transform().GetEulerAngles().x, 30, 1e-3);
  tool->pitch.value = 0;
  tool->transform().SetRotation(engine::Quaternion(1, 0, 0, 0));
  tool->roll.value = -1.5f;
  Frames(10);
  // Rolling leaves the forward axis where it was, so the turn is measured as the size of the whole
  // rotation. glm::angle gives no sign, so 10 frames of -1.5 degrees read as 15.
  ExpectNear(tool->transform().Forward(), {0, 0, 1});
  EXPECT_NEAR(glm::degrees(glm::angle(tool->transform().GetRotation())), 15, 1e-2);
}

TEST_F(CreativeCameraTest, FollowCarriesTheGameCameraMovementAlong) {
  Camera* game = MakeGameCamera({0, 5, -10});
  CreativeCamera* tool = MakeTool();
  tool->SetAbsolutePosition({100, 0, 0});
  Frames(1);
  // This 5 unit move happens with following off and must not be caught up later: after the next
  // move the tool stands at z 5, not 10.
  game->transform().SetPosition({0, 5, -5});
  Frames(2);
  {
    SCOPED_TRACE("following is off");
    ExpectNear(tool->GetAbsolutePosition(), {100, 0, 0});
  }

  tool->FollowMainCamera = true;
  Frames(1);
  game->transform().SetPosition({0, 5, 0});  // 5 forward
  Frames(1);
  ExpectNear(tool->GetAbsolutePosition(), {100, 0, 5});
  Frames(3);
  {
    SCOPED_TRACE("a standing game camera carries nothing");
    ExpectNear(tool->GetAbsolutePosition(), {100, 0, 5});
  }

  // A new scene's camera somewhere else is a new start, not a jump.
  game->gameObject().SetActive(false);
  // Measured from the old camera at (0, 5, 0) this would be a move of (500, -5, 0), yet the tool
  // must stay at (100, 0, 5).
  MakeGameCamera({500, 0, 0});
  Frames(3);
  ExpectNear(tool->GetAbsolutePosition(), {100, 0, 5});
}

TEST_F(CreativeCameraTest, GreenBackgroundSavesAndRestoresTheClearMode) {
  MakeGameCamera({0, 0, 0});
  CreativeCamera* tool = MakeTool();
  Camera* own = tool->OwnCamera();
  EXPECT_FALSE(tool->GetGreenBackground());
  EXPECT_EQ(own->clearFlags, engine::CameraClearFlags::Skybox);

  tool->SetGreenBackgroundColor({1, 0, 1, 1});
  EXPECT_EQ(tool->GetGreenBackgroundColor(), CreativeCamera::kChromaGreen) << "ignored while off";

  tool->SetGreenBackground(true);
  EXPECT_TRUE(tool->GetGreenBackground());
  EXPECT_EQ(own->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(tool->GetGreenBackgroundColor(), CreativeCamera::kChromaGreen);
  tool->SetGreenBackgroundColor({0, 0, 1, 1});
  EXPECT_EQ(own->backgroundColor, engine::Color(0, 0, 1, 1));
  tool->SetGreenBackground(true);  // again: must not save the plain mode as the one to restore

  tool->SetGreenBackground(false);
  EXPECT_EQ(own->clearFlags, engine::CameraClearFlags::Skybox);
  EXPECT_FALSE(tool->GetGreenBackground());
  EXPECT_EQ(own->backgroundColor, engine::Color(0, 0, 1, 1)) << "the colour stays for the next time";
}

TEST_F(CreativeCameraTest, ResetSnapsBackToTheGameCameraEvenAfterItWasReplaced) {
  Camera* first = MakeGameCamera({0, 0, 0}, 60);
  CreativeCamera* tool = MakeTool();
  tool->SetAbsolutePosition({50, 50, 50});
  tool->SetFieldOfView(20);
  tool->SetGreenBackground(true);
  engine::Destroy(&first->gameObject());
  // A frame runs with no game camera before the second one is made, so Reset() has to pick up the
  // replacement instead of the camera the tool started with.
  Frames(1);

  Camera* second = MakeGameCamera({7, 8, 9}, 35);
  // Both game cameras are made with the same rotation, which the tool took over from the first.
  // Turning the second one to 90 degrees makes the forward check fail unless Reset() copies the
  // rotation too.
  second->transform().SetEulerAngles({0, 90, 0});
  tool->Reset();
  ExpectNear(tool->GetAbsolutePosition(), {7, 8, 9});
  ExpectNear(tool->transform().Forward(), second->transform().Forward());
  EXPECT_FLOAT_EQ(tool->GetFieldOfView(), 35);
  EXPECT_TRUE(tool->FollowMainCamera);
  EXPECT_FALSE(tool->GetGreenBackground());
  EXPECT_EQ(tool->PreviousCamera(), second);
}

TEST_F(CreativeCameraTest, CreatedWithoutAGameCameraItComesUpAndWorksOnceOneExists) {
  engine::Log::SetEcho(false);
  CreativeCamera* tool = MakeTool();
  Frames(2);
  EXPECT_EQ(tool->PreviousCamera(), nullptr);
  const uint64_t warnings = engine::LogHistory::TotalCount(engine::LogType::Warning);
  tool->SetIsActive(true);
  EXPECT_FALSE(tool->GetIsActive()) << "nothing to take over from";
  EXPECT_EQ(engine::LogHistory::TotalCount(engine::LogType::Warning), warnings + 1);
  EXPECT_EQ(Camera::Current(), nullptr) << "its own camera never counts as the game's";
  engine::Log::SetEcho(true);

  Camera* game = MakeGameCamera({3, 3, 3});
  Frames(1);
  tool->SetIsActive(true);
  EXPECT_TRUE(tool->GetIsActive());
  EXPECT_EQ(Camera::Current(), tool->OwnCamera());
  ExpectNear(tool->GetAbsolutePosition(), {3, 3, 3});  // the first flight starts at the game's view
  tool->SetAbsolutePosition({0, 0, 0});
  tool->SetIsActive(false);
  tool->SetIsActive(true);
  ExpectNear(tool->GetAbsolutePosition(), {0, 0, 0});  // later activations keep where it flew to
  tool->Reset();
  ExpectNear(tool->GetAbsolutePosition(), {3, 3, 3});
  EXPECT_EQ(tool->PreviousCamera(), game);
}

TEST_F(CreativeCameraTest, TimeStopSetsTheScaleToZeroAndBackToOne) {
  // Starting from 0.5 tells a fixed return to 1 apart from restoring the earlier scale.
  engine::Time::SetTimeScale(0.5f);
  EXPECT_FALSE(CreativeDefaultDebugs::GetTimeStop());
  CreativeDefaultDebugs::SetTimeStop(true);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(CreativeDefaultDebugs::GetTimeStop());
  CreativeDefaultDebugs::SetTimeStop(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "not the 0.5 the game had set";
  EXPECT_FALSE(CreativeDefaultDebugs::GetTimeStop());
}

TEST(CreativeDefaults, ErasingSavedDataSurvivesAFocusLossAndARelaunch) {
  engine::Log::SetEcho(false);
  TempSettings settings;
  engine::Settings::SetInt("CurrentLevel", 4);
  engine::Settings::SetString(DataBankSaver<int>::DataBankSaveKey(), R"({"erase.Step":3})");
  // The key starts at 0 and registering it loads the saved 3 over that. The assert confirms that
  // the game holds a value which could be written back after erasing; otherwise the final checks
  // would prove little.
  DataProvider<int>::SetValue("erase.Step", 0);
  DataBankSaver<int>::RegisterKeyForPersistence("erase.Step");
  ASSERT_EQ(DataProvider<int>::GetValue("erase.Step"), 3);

  const uint64_t warnings = engine::LogHistory::TotalCount(engine::LogType::Warning);
  CreativeDefaultDebugs::ResetAllSavedData();
  EXPECT_EQ(engine::LogHistory::TotalCount(engine::LogType::Warning), warnings + 1) << "asks for a restart";
  EXPECT_TRUE(engine::Settings::Store().Entries().empty());

  // The value the game still holds must not come back at the next focus loss or quit.
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(true);
  engine::Application::NotifyQuit();
  engine::Application::ClearQuitRequest();
  settings.Relaunch();
  EXPECT_TRUE(engine::Settings::Store().Entries().empty());
  engine::Log::SetEcho(true);
}

}  // namespace
