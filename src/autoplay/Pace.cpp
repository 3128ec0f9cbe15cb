#include "autoplay/Pace.h"

#include <algorithm>

namespace chimera {

Pace Pace::Person() {
  Pace pace;
  pace.reaction = 0.3f;
  pace.rest = 0.15f;
  pace.poll = 1.0f / 12.0f;
  pace.tapHold = 0.08f;
  // Seven a second, give or take a little: never more than eight.
  pace.fightTapInterval = 1.0f / 7.0f;
  pace.chargeTapInterval = 1.0f / 7.0f;
  pace.tapSeries = 2.0f;
  pace.tapJitter = 0.012f;
  pace.aimJitter = 6.0f;
  pace.dragSpeed = 900.0f;
  pace.shortestGlide = 0.12f;
  pace.longestGlide = 0.9f;
  pace.dropHold = 0.2f;
  pace.nudgeHold = 0.25f;
  return pace;
}

Pace Pace::Fast() {
  // The frame counts the autoplay always played at, as seconds of 60 frames each.
  constexpr float kFrame = 1.0f / 60.0f;
  Pace pace;
  pace.reaction = 0;
  pace.rest = 20 * kFrame;
  pace.poll = 5 * kFrame;
  pace.tapHold = 0;
  pace.fightTapInterval = 4 * kFrame;
  pace.chargeTapInterval = 2 * kFrame;
  pace.tapSeries = 40 * kFrame;
  pace.dragGlide = 30 * kFrame;
  pace.nudgeGlide = 4 * kFrame;
  pace.dropHold = 30 * kFrame;
  pace.nudgeHold = 14 * kFrame;
  return pace;
}

float Pace::GlideSeconds(float pixels, float fixedGlide) const {
  return dragSpeed > 0 ? std::clamp(pixels / dragSpeed, shortestGlide, longestGlide) : fixedGlide;
}

std::optional<Pace> Pace::Named(const std::string& name) {
  if (name == "person") return Person();
  if (name == "fast") return Fast();
  return std::nullopt;
}

}  // namespace chimera
