#include <gtest/gtest.h>

#include "app/EngineHost.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// A tap pushed into the platform's event queue travels the whole way a finger would: the pump, the
// input state, the bridge and the canvas hit test at the window's scale (540x960 drawn, canvas
// laid out for 1080x1920).
TEST(EngineHost, ATapInTheEventQueueClicksTheButtonUnderIt) {
  engine::Runtime runtime;
  app::Options options;
  options.headless = true;
  std::string error;
  std::unique_ptr<app::EngineHost> host = app::EngineHost::Create(runtime, options, &error);
  ASSERT_TRUE(host) << error;

  auto* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvasObject->AddComponent<engine::Canvas>();
  auto* buttonObject = engine::GameObject::CreateWith<engine::RectTransform>("Play", &canvasObject->transform());
  auto* rect = static_cast<engine::RectTransform*>(&buttonObject->transform());
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({400, 200});
  rect->SetAnchoredPosition({200, 400});  // canvas units: x 200-600, y 400-600
  buttonObject->AddComponent<engine::Image>();
  int clicks = 0;
  buttonObject->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  runtime.Step(1.0f / 60);

  // Outside the button in screen pixels (canvas x 700 = pixel 350): no click.
  ASSERT_TRUE(engine::Input::InjectPointerDown({350, 250}));
  runtime.Step(1.0f / 60);
  engine::Input::InjectPointerUp({350, 250});
  runtime.Step(1.0f / 60);
  EXPECT_EQ(clicks, 0);

  // Inside: canvas (400, 500) is pixel (200, 250) at half scale.
  engine::Input::InjectPointerDown({200, 250});
  runtime.Step(1.0f / 60);
  engine::Input::InjectPointerUp({200, 250});
  runtime.Step(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
