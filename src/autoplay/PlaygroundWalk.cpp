/*
 * Walks the walker with a scripted key and judges the result, one AfterFrame call per frame. A
 * frame counter splits the calls into settling, holding and the end. The start position is taken
 * as the key goes down, CheckFeet gathers strays and extremes while it is held, and Finish turns
 * them into one verdict and one log line.
 */
#include "autoplay/PlaygroundWalk.h"

#include <algorithm>
#include <cstdio>

#include "locomotion/MultiLegWalkerCode.h"
#include "platform/physics/Physics.h"

namespace chimera {

bool PlaygroundWalk::AfterFrame(MultiLegWalkerCode* walker) {
  if (done_) return true;
  if (!walker) return false;
  // Calls without a walker are not counted. With 20 settling and 240 held frames, the key goes
  // down at 20, feet are checked from 21 to 260, and 261 ends the walk.
  ++frame_;
  if (frame_ == kSettleFrames) {
    start_ = walker->transform().position();
    engine_.log().Info("autoplay: holds Vertical to walk the walker forward");
    script_.Queue(ScriptedInput::KeyDown(KeyCode::W));
  } else if (frame_ > kSettleFrames && frame_ <= kSettleFrames + kHoldFrames) {
    CheckFeet(*walker);
  } else if (frame_ > kSettleFrames + kHoldFrames) {
    script_.Queue(ScriptedInput::KeyUp(KeyCode::W));
    Finish(*walker);
  }
  return done_;
}

void PlaygroundWalk::CheckFeet(const MultiLegWalkerCode& walker) {
  Physics* physics = engine_.FindService<Physics>();
  if (!physics) return;
  for (size_t i = 0; i < walker.Legs.size(); ++i) {
    const LegComponents& leg = walker.Legs[i];
    if (!leg.complete) continue;
    std::string stray;
    if (leg.stepPercentage >= 1) {
      RaycastHit ground;
      // The ray starts 3 above the foot and is 6 long: a foot at height 1 is searched from 4 down
      // to -2.
      if (!physics->Raycast(leg.target + Vector3::Up() * 3.0f, Vector3::Down(), ground, 6.0f, walker.layerMask)) {
        stray = "has no ground below";
      } else {
        const float gap = leg.target.y - ground.point.y;
        plantedLow_ = std::min(plantedLow_, gap);
        plantedHigh_ = std::max(plantedHigh_, gap);
        if (gap < -kBelowGround || gap > kAboveGround) stray = "stands " + std::to_string(gap) + " off the ground";
      }
    } else {
      const float low = std::min(leg.origin.y, leg.destination.y);
      const float above = leg.target.y - std::max(leg.origin.y, leg.destination.y);
      steppingHigh_ = std::max(steppingHigh_, above);
      // A step from height 0 up to 0.5 allows foot heights from -0.05 to 0.9.
      if (leg.target.y < low - kBelowGround || above > kAboveArc) stray = "left its step's arc";
    }
    // Only the first stray is described; later ones, the same foot again included, just add to the
    // count.
    if (!stray.empty() && strayFeet_++ == 0)
      firstStray_ =
          "foot " + std::to_string(i) + " at frame " + std::to_string(engine_.time().frameCount) + " " + stray;
  }
}

void PlaygroundWalk::Finish(const MultiLegWalkerCode& walker) {
  done_ = true;
  const Vector3 end = walker.transform().position();
  // Measured on the ground plane, so a fall adds nothing to the distance.
  const float travelled = Vector2::Distance({start_.x, start_.z}, {end.x, end.z});
  auto number = [](float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return std::string(text);
  };
  char distance[32];
  std::snprintf(distance, sizeof distance, "%.2f", static_cast<double>(travelled));
  std::string figures = std::string("travelled ") + distance + " units";
  // The two start crossed, at 1e9 and -1e9, and stay so until a planted foot is measured.
  if (plantedLow_ <= plantedHigh_)
    figures += "; planted feet stood " + number(plantedLow_) + " to " + number(plantedHigh_) + " above the ground";
  if (steppingHigh_ > -1e9f) figures += "; stepping feet rose at most " + number(steppingHigh_) + " above their steps";
  passed_ = travelled >= kTravelNeeded && strayFeet_ == 0 && end.IsFinite();
  if (passed_) {
    engine_.log().Info(std::string("autoplay: the walker ") + figures);
    return;
  }
  std::string why = std::string("autoplay: the walk failed: the walker ") + figures;
  if (strayFeet_ > 0) why += "; " + std::to_string(strayFeet_) + " stray foot checks, the first: " + firstStray_;
  engine_.log().Warning(why);
}

}  // namespace chimera
