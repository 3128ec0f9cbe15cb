/*
 * Checks the easing curves against a table of hand-computed values. One test walks the table and
 * evaluates each curve at its start, middle and end.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Easing.h"
#include "platform/core/Reflection.h"

namespace chimera {
namespace {

// Values worked out by hand from the usual closed forms (back: s = 1.70158; elastic: period 1/3,
// in-out 1/4.5; bounce: 7.5625 and 2.75), so that a slip in a curve shows as a wrong number.
struct EaseCase {
  Ease ease;
  const char* name;
  float atHalf;
};

// An out curve mirrors its in curve, out(t) = 1 - in(1 - t), so their middles add up to 1: InBack
// gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975 and OutBack 1.0876975. An in-out curve
// passes through 0.5. Back and elastic values may leave the range 0 to 1.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.29289322f},
    {Ease::OutSine, "OutSine", 0.70710678f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 0.13397460f},
    {Ease::OutCirc, "OutCirc", 0.86602540f},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},
    {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

TEST(EasingTest, EveryCurveAtStartMiddleAndEnd) {
  // Compares the row count with the reflected enum, so adding a curve to Ease without a row here
  // fails.
  ASSERT_EQ(std::size(kCases), EnumOf<Ease>().values.size()) << "a curve has no row here";
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Whatever happens in between, a curve must start at 0 and end at 1, or a tween would jump at
    // its ends.
    EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
  }
}

}  // namespace
}  // namespace chimera
