#include "UiFixture.h"

#include "console/layout/ButtonLongPress.h"
#include "console/layout/ValueSlider.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
class InputHelpers : public UiFixture {
 protected:
  void Frame(float dt) { runtime.Step(dt); }
};
}  // namespace

TEST_F(InputHelpers, DragStripSendsScaledPixelsAndSwitchesTheFieldOffMeanwhile) {
  RectTransform* r = Box("field", root, 100, 100, 400, 80);
  Add<Image>(r);
  auto* field = Add<InputField>(r);
  auto* strip = Add<ValueSlider>(r);
  std::vector<float> sent;
  strip->onDragged.AddListener([&](float d) { sent.push_back(d); });
  Down({200, 140});
  Hold({215, 140});  // past the drag threshold: the drag begins and its first step is 15 px
  EXPECT_FALSE(field->enabled());
  Hold({219, 150});
  Hold({211, 150});
  Up({211, 150});
  EXPECT_TRUE(field->enabled());
  EXPECT_EQ(sent, (std::vector<float>{7.5f, 2.0f, -4.0f}));
  strip->sensibility = 2;
  Down({200, 140});
  Hold({220, 140});
  EXPECT_FALSE(field->enabled());
  r->gameObject().SetActive(false);  // hidden mid-drag: the field comes back on
  EXPECT_TRUE(field->enabled());
  EXPECT_EQ(sent.back(), 40.0f);
}

TEST_F(InputHelpers, LongPressRepeatsPastItsThresholdWithGrowingSteps) {
  RectTransform* r = Box("plus", root, 0, 0, 100, 100);
  Add<Image>(r);
  auto* button = Add<Button>(r);
  auto* repeat = Add<ButtonLongPress>(r);
  repeat->longPressTime = 0.5f;
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  std::vector<float> steps;
  repeat->onLongPress.AddListener([&](float v) { steps.push_back(v); });
  Frame(0.125f);
  Down({50, 50});
  for (int i = 0; i < 4; ++i) Frame(0.125f);  // held 0.5 s: not past the threshold yet
  EXPECT_TRUE(steps.empty());
  Frame(0.125f);
  Frame(0.25f);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_FLOAT_EQ(steps[0], 0.1f * 0.125f);
  EXPECT_FLOAT_EQ(steps[1], 0.1f * 0.375f);
  Up({50, 50});
  Frame(0.125f);
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_EQ(clicks, 1);  // the release is also the ordinary single step

  // Hidden while held, it forgets the press: shown again much later, it does not jump.
  Down({50, 50});
  Frame(0.1f);
  r->gameObject().SetActive(false);
  for (int i = 0; i < 20; ++i) Frame(0.1f);
  r->gameObject().SetActive(true);
  Frame(0.1f);
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_FALSE(repeat->IsClicking());
}

TEST_F(InputHelpers, LongPressFollowsUnscaledTime) {
  RectTransform* r = Box("plus", root, 0, 0, 100, 100);
  Add<Button>(r)->targetGraphic = Add<Image>(r);
  auto* repeat = Add<ButtonLongPress>(r);
  repeat->longPressTime = 0.25f;
  std::vector<float> steps;
  repeat->onLongPress.AddListener([&](float v) { steps.push_back(v); });
  Time::SetTimeScale(0);  // the game paused: the console still repeats
  Down({50, 50});
  for (int i = 0; i < 3; ++i) Frame(0.125f);
  Time::SetTimeScale(1);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FLOAT_EQ(steps[0], 0.1f * 0.125f);
}
