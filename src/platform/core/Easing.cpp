/*
 * Maps progress t to an eased value with one formula per curve. Evaluate settles both ends first,
 * so the formulas and helpers see t strictly between 0 and 1 when it is an ordinary number. Back
 * and elastic curves leave the 0 to 1 range on the way.
 */
#include "platform/core/Easing.h"

#include <cmath>

#include "platform/core/Math.h"

namespace chimera {

namespace {

// Sets how far the back curves overshoot, about a tenth of the range for in and out; the in-out
// variant uses a larger factor because each half is scaled down by 2.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1. The first reaches it at t = 1 / 2.75, since n equals d squared;
// each later one is shifted to its own low point, 0.75, 0.9375 and 0.984375, so the bounces get
// shallower.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The power curves share one shape: in = t^p, out = 1 - (1 - t)^p, in-out joins the two halves.
float PowerIn(float t, float p) { return std::pow(t, p); }
float PowerOut(float t, float p) { return 1 - std::pow(1 - t, p); }
float PowerInOut(float t, float p) { return t < 0.5f ? std::pow(2 * t, p) / 2 : 1 - std::pow(-2 * t + 2, p) / 2; }

}  // namespace

float Evaluate(Ease ease, float t) {
  // Pins the ends exactly and limits t outside the range. InExpo would otherwise give 2^-10, about
  // 0.001, at 0, and the circular curves could take the root of a negative number.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float pi = Mathf::PI;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad:
      return PowerIn(t, 2);
    case Ease::OutQuad:
      return PowerOut(t, 2);
    case Ease::InOutQuad:
      return PowerInOut(t, 2);
    case Ease::InCubic:
      return PowerIn(t, 3);
    case Ease::OutCubic:
      return PowerOut(t, 3);
    case Ease::InOutCubic:
      return PowerInOut(t, 3);
    case Ease::InQuart:
      return PowerIn(t, 4);
    case Ease::OutQuart:
      return PowerOut(t, 4);
    case Ease::InOutQuart:
      return PowerInOut(t, 4);
    case Ease::InQuint:
      return PowerIn(t, 5);
    case Ease::OutQuint:
      return PowerOut(t, 5);
    case Ease::InOutQuint:
      return PowerInOut(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      // Dips below 0 before rising: t = 0.5 gives about -0.088.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      // A sine with a period of 0.3 in t under a growing exponential; the 10.75 offset makes it
      // land on 1 at t = 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    case Ease::InOutElastic: {
      // A longer wave than above; the 11.125 offset puts both halves at 0.5 when t = 0.5.
      const float c = 2 * pi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
      // The out curve turned around in time and value, so the small bounces come first.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // At t = 0.25 the first half takes OutBounce(0.5) = 0.765625, giving about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the listed cases, which then moves linearly.
  return t;
}

}  // namespace chimera
