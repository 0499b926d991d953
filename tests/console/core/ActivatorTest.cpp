// The hidden activator: taps counted over the game's clock, corners and the settings asset; the
// console's start-up without a template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/core/Activator.h"
#include "console/core/ToviConsole.h"
#include "console/core/ToviConsoleSettings.h"
#include "console/core/ToviConsoleStartup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {

// Each activator built by Make adds to the same activations counter, so a test that builds several
// must reset the counter between them. The runtime member supplies the game clock that TapAt moves
// forward.
class ActivatorTest : public testing::Test {
 protected:
  // Resources is static, so a settings asset registered by one test would otherwise place the
  // activators of the next.
  ~ActivatorTest() override { engine::Resources::Clear(); }

  // The button and the listener are attached between BeginBuild and EndBuild, so both are in place
  // before the component wakes. The returned pointer belongs to the runtime's object, not to the
  // caller.
  Activator* Make() {
    runtime.BeginBuild();  // wakes once wired, as a template copy would
    auto* object = engine::GameObject::CreateWith<engine::RectTransform>("Activator");
    auto* activator = object->AddComponent<Activator>();
    activator->button = engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
    activator->OnActivated.AddListener([this] { ++activations; });
    runtime.EndBuild();
    return activator;
  }
  engine::RectTransform& Rect(Activator* a) { return static_cast<engine::RectTransform&>(a->transform()); }
  // Clicks at the given seconds of game time since the first click.
  void TapAt(Activator* a, const std::vector<float>& times) {
    float now = 0;
    for (float t : times) {
      // The times are absolute while Step takes a difference: {0, 0.3, 0.6} becomes steps of 0,
      // 0.3 and 0.3. Times must therefore be listed in ascending order.
      runtime.Step(t - now);
      now = t;
      a->button->Press();
    }
  }

  engine::Runtime runtime;
  int activations = 0;
};

TEST_F(ActivatorTest, ThreeTapsWithinOneSecondActivate) {
  struct Case {
    std::vector<float> times;
    int activations;
  };
  // The last three taps are what count. In the fourth row taps 1 to 3 span 0.2 s and taps 2 to 4
  // span 0.2 s, giving two activations. In the last row tap 3 comes 1.05 s after tap 1, which is
  // too late, but taps 2 to 4 span 0.3 s and give one.
  const Case cases[] = {
      {{0, 0.3f, 0.6f}, 1},
      {{0, 0.75f, 1.5f}, 0},        // evenly over 1.5 s
      {{0, 0.5f}, 0},               // two taps
      {{0, 0.1f, 0.2f, 0.3f}, 2},   // the fourth tap within the second activates again
      {{0, 0.9f, 1.05f, 1.2f}, 1},  // the first tap has expired by the fourth
  };
  for (const Case& c : cases) {
    activations = 0;
    Activator* a = Make();
    TapAt(a, c.times);
    EXPECT_EQ(activations, c.activations) << "taps starting " << c.times.size();
    engine::DestroyImmediate(&a->gameObject());
  }
}

TEST_F(ActivatorTest, TheClockIsGameTimeSoStoppedTimeLetsAnyThreeTapsThrough) {
  Activator* a = Make();
  engine::Time::SetTimeScale(0);
  // At time scale 0 the steps of 5 s add nothing to game time, so the three taps share one moment
  // and fall within the second.
  TapAt(a, {0, 5, 10});
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(activations, 1);
}

TEST_F(ActivatorTest, CornersSetAnchorsAndPivotAndSizeMakesASquare) {
  Activator* a = Make();
  const std::pair<AnchorMode, engine::Vector2> corners[] = {{AnchorMode::TopLeft, {0, 1}},
                                                            {AnchorMode::TopRight, {1, 1}},
                                                            {AnchorMode::BottomLeft, {0, 0}},
                                                            {AnchorMode::BottomRight, {1, 0}}};
  for (const auto& [mode, point] : corners) {
    a->SetMode(mode);
    EXPECT_EQ(Rect(a).GetAnchorMin(), point);
    EXPECT_EQ(Rect(a).GetAnchorMax(), point);
    EXPECT_EQ(Rect(a).GetPivot(), point);
  }
  // The pivot checked below is still the one BottomRight set in the last round of the loop.
  a->SetMode(static_cast<AnchorMode>(7));  // no corner: stored, nothing moves
  EXPECT_EQ(a->Mode(), static_cast<AnchorMode>(7));
  EXPECT_EQ(Rect(a).GetPivot(), engine::Vector2(1, 0));
  a->SetSize(150);
  EXPECT_EQ(Rect(a).GetSizeDelta(), engine::Vector2(150, 150));
}

TEST_F(ActivatorTest, TheSettingsAssetPlacesItAndWithoutOneTheTemplatePlacementStays) {
  // This activator must be made before the asset is registered, because it shows the placement
  // left alone when there are no settings.
  Activator* plain = Make();
  EXPECT_EQ(Rect(plain).GetPivot(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(Rect(plain).GetSizeDelta(), engine::Vector2(100, 100));

  auto settings = std::make_shared<ToviConsoleSettings>();
  settings->activatorMode = AnchorMode::BottomRight;
  settings->activatorSize = 64;
  // Registration has to come before Make: the test calls neither SetMode nor SetSize, so the
  // placement can only come from the asset while the activator is being built.
  engine::Resources::Register(ToviConsoleSettings::kPath, settings);
  Activator* placed = Make();
  EXPECT_EQ(placed->Mode(), AnchorMode::BottomRight);
  EXPECT_EQ(Rect(placed).GetAnchorMin(), engine::Vector2(1, 0));
  EXPECT_EQ(Rect(placed).GetSizeDelta(), engine::Vector2(64, 64));
}

TEST(ToviConsoleStartupTest, WithoutATemplateItLogsAndTheGameRunsOn) {
  engine::Runtime runtime;
  engine::Resources::Clear();
  std::vector<std::string> errors;
  const int listener = engine::Log::AddListener([&](engine::LogType type, std::string_view message) {
    // Messages of other types are dropped, so the count of exactly one below concerns errors
    // alone.
    if (type == engine::LogType::Error) errors.emplace_back(message);
  });
  engine::SceneManager::Clear();
  engine::SceneManager::Register(0, "Empty", [] { engine::GameObject::Create("Thing"); });
  ToviConsoleStartup::Install();
  engine::SceneManager::LoadSceneNow(0);
  runtime.Step(1.0f / 60);
  // The listener writes into the local errors vector by reference, so it must be gone before that
  // vector is destroyed.
  engine::Log::RemoveListener(listener);
  engine::SceneManager::Clear();

  EXPECT_EQ(engine::FindFirstObjectOfType<ToviConsole>(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no console template"), std::string::npos);
  EXPECT_NE(runtime.FindGameObject("Thing"), nullptr);
}

}  // namespace
