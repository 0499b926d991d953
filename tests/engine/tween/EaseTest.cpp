/*
 * Compares the easing function with points worked out by hand, then checks the end values and the
 * clamping of time outside 0 to 1. The case table feeds the first test and the curve list the
 * second, so a new curve is tested only once it is added to them. The last test varies the
 * overshoot argument, which the others leave at its default.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EvaluateEase;

namespace {
// One sample point of a curve. In-out curves change formula at half time, so some are sampled on
// both sides: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Values worked out by hand from the curve definitions.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
};

// Kept by hand, since C++ cannot loop over the values of an enum.
const Ease kAll[] = {Ease::Linear,     Ease::InQuad,  Ease::OutQuad,  Ease::InOutQuad,  Ease::InCubic, Ease::OutCubic,
                     Ease::InOutCubic, Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, Ease::InSine,  Ease::OutSine,
                     Ease::InOutSine,  Ease::InBack,  Ease::OutBack,  Ease::InOutBack};
}  // namespace

TEST(Ease, ValuesAtChosenTimes) {
  for (const EaseCase& c : kCases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    EXPECT_FLOAT_EQ(EvaluateEase(e, 0), 0) << static_cast<int>(e);
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1), 1) << static_cast<int>(e);
    // Without the clamp, InQuad would give 0.25 here and 2.25 at time 1.5.
    EXPECT_FLOAT_EQ(EvaluateEase(e, -0.5f), 0) << "clamped below";
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1.5f), 1) << "clamped above";
  }
}

TEST(Ease, OvershootParameterShapesTheBackCurves) {
  // Out-back with overshoot 2 at half time: 1 + 3 * (-0.125) + 2 * 0.25.
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 2.0f), 1.125f, 1e-6f);
  // No overshoot turns in-back into a cubic.
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}
