/*
 * Pins down the conventions of the vector, quaternion and matrix types: left-handed axes with Y up
 * and Z forward, the Euler order, and how degenerate or out-of-range input is handled. Expected
 * values are worked out by hand or rebuilt from simpler operations. Results are compared through
 * ExpectNear, or through the types' own ==, which for vectors accepts differences just under 1e-5.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace chimera {
namespace {

// Compares each axis on its own, with an absolute tolerance, so a failure names the component that
// is off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, YawTurnsForwardTheLeftHandedWay) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  };
  // A negative pitch raises forward toward up. The last case rolls about the forward axis itself,
  // so forward stays put.
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},  {{0, -90, 0}, {-1, 0, 0}}, {{0, 180, 0}, {0, 0, -1}},
      {{-90, 0, 0}, {0, 1, 0}}, {{90, 0, 0}, {0, -1, 0}},  {{0, 0, 90}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * Vector3::Forward(), c.forward);
  }
  // Roll about Z turns right toward up.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
}

TEST(MathTest, EulerAnglesAreAppliedZThenXThenY) {
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first: 50 degrees about Z, then 30 about X, then 40 about Y.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
  EXPECT_TRUE(q == composed);
}

TEST(MathTest, EulerAnglesRoundTripIntoZeroTo360) {
  // The inputs include negative angles, two full turns, and a tiny negative roll right at the
  // wrap, where the result must still stay below 360.
  const Vector3 inputs[] = {{10, 20, 30},   {-10, -20, -30}, {80, 350, 5},    {0, 720, 0},
                            {45, 135, 270}, {-89, 0, 0},     {0, 0, -0.0001f}};
  for (const Vector3& in : inputs) {
    SCOPED_TRACE(testing::Message() << in.x << "," << in.y << "," << in.z);
    Vector3 out = Quaternion::Euler(in).EulerAngles();
    for (float component : {out.x, out.y, out.z}) {
      EXPECT_GE(component, 0.0f);
      EXPECT_LT(component, 360.0f);
    }
    // Compared as rotations rather than as angles, since different triples can describe the same
    // turn, as 720 and 0 do.
    EXPECT_TRUE(Quaternion::Euler(out) == Quaternion::Euler(in));
  }
  // Each negative angle comes back with 360 added, as -10 becomes 350.
  ExpectNear(Quaternion::Euler(-10, -20, -30).EulerAngles(), {350, 340, 330}, 1e-3f);
  // Straight up or down still reads back as the same rotation.
  EXPECT_TRUE(Quaternion::Euler(Quaternion::Euler(90, 30, 0).EulerAngles()) == Quaternion::Euler(90, 30, 0));
}

TEST(MathTest, MultiplicationAppliesTheRightOperandFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(-90, 0, 0);
  // Pitch up first (forward -> up), then yaw: up stays up.
  ExpectNear((yaw * pitch) * Vector3::Forward(), {0, 1, 0});
  // Yaw first (forward -> right), then pitch about world X: right stays right.
  ExpectNear((pitch * yaw) * Vector3::Forward(), {1, 0, 0});
}

TEST(MathTest, LookRotationKeepsForwardExact) {
  const Vector3 forwards[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& f : forwards) {
    Quaternion q = Quaternion::LookRotation(f);
    ExpectNear(q * Vector3::Forward(), f.Normalized());
  }
  // A zero direction gives the identity rather than a broken rotation.
  EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}) == Quaternion::Identity());
  // Up stays as near world up as it can.
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::Up(), {0, 1, 0});
}

TEST(MathTest, VectorHelpers) {
  // A vector of length 1e-5 counts as too short and normalizes to zero, while one of 2e-5 becomes
  // a unit vector.
  EXPECT_EQ(Vector3(0, 0, 1e-5f).Normalized().SqrMagnitude(), 0.0f);
  EXPECT_NEAR(Vector3(0, 0, 2e-5f).Normalized().z, 1.0f, 1e-6f);
  // Equality has a similar margin: a gap of 9e-6 is equal, one of 1e-5 is not.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3 + 9e-6f));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3 + 1e-5f));
  // The fraction is clamped to 0 to 1, so 2 gives the end point and -1 the start.
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), {10, 0, 0});
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1.0f), {0, 0, 0});
  ExpectNear(Vector3::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
  // Slerp turns along the great circle and interpolates the length.
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 3}, 0.5f), Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2.0f);
  // Slerp clamps its fraction too, so 7 gives the end vector with its full length.
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 3}, 7.0f), {0, 0, 3});
}

TEST(MathTest, RotateTowardsLimitsAngleAndLength) {
  // The third argument limits the turn in radians, the fourth the change in length. Half a radian
  // is about 28.6 degrees, and the length stays 1.
  Vector3 turned = Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, 0.5f, 0.0f);
  EXPECT_NEAR(Vector3::Angle({0, 0, 1}, turned), 0.5f * Mathf::Rad2Deg, 1e-3f);
  EXPECT_NEAR(turned.Magnitude(), 1.0f, 1e-5f);
  // The quarter turn is about 1.57 radians, within the limit of 2, so the result stops at the
  // target instead of passing it.
  ExpectNear(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, 2.0f, 0.0f), {1, 0, 0});
  // The directions already agree, so only the length moves: from 1 toward 5 by at most 1, giving
  // 2.
  ExpectNear(Vector3::RotateTowards({0, 0, 1}, {0, 0, 5}, 1.0f, 1.0f), {0, 0, 2});
}

TEST(MathTest, GeneralNumberFormat) {
  // Trailing zeros are dropped, and the decimal point goes with them when nothing follows it.
  EXPECT_EQ(FormatGeneral(2.0f), "2");
  EXPECT_EQ(FormatGeneral(1.5f), "1.5");
  EXPECT_EQ(FormatGeneral(4.0f / 3.0f), "1.333333");
  EXPECT_EQ(FormatGeneral(-0.25f), "-0.25");
}

TEST(MathTest, ClampHelpers) {
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Repeat360(-90.0f), 270.0f);
  // The difference takes the short way through the wrap: from 350 to 10 is +20, not -340.
  EXPECT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
}

TEST(MathTest, MatrixInverseUndoesTrs) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
  // The point is scaled, rotated and moved, then sent back through the inverse, so an error in any
  // of the three parts would show.
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
}

}  // namespace
}  // namespace chimera
