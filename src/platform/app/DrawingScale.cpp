#include "platform/app/DrawingScale.h"

#include <algorithm>

namespace chimera {

namespace {

// A wait this long is a scene being built or the page held, not the drawing's cost.
constexpr double kIgnoredIntervalMs = 250.0;
// While the game's own work fills more than this share of the frames, fewer pixels would not
// bring them closer together.
constexpr double kGameBoundShare = 0.6;

double Median(std::array<double, DrawingScale::kWindow> values) {
  auto middle = values.begin() + DrawingScale::kWindow / 2;
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

DrawingScale::DrawingScale(double deviceRatio, bool slowDevice, double pinnedRatio)
    : floor_(std::min(1.0, deviceRatio > 0 ? deviceRatio : 1.0)), pinned_(pinnedRatio > 0) {
  const double device = deviceRatio > 0 ? deviceRatio : 1.0;
  ratio_ = pinned_ ? pinnedRatio : std::max(floor_, std::min(device, slowDevice ? kSlowDeviceRatio : kMaxRatio));
}

bool DrawingScale::AddFrame(double intervalMs, double workMs) {
  if (pinned_ || ratio_ <= floor_ || !(intervalMs > 0) || intervalMs > kIgnoredIntervalMs) return false;
  intervals_[count_] = intervalMs;
  work_[count_] = workMs;
  if (++count_ < kWindow) return false;
  count_ = 0;
  const double interval = Median(intervals_);
  if (interval <= kLongFrameMs || Median(work_) > kGameBoundShare * interval) return false;
  ratio_ = std::max(floor_, ratio_ * kStep);
  // A step that would leave a sliver above one pixel a point goes all the way.
  if (ratio_ < floor_ * 1.1) ratio_ = floor_;
  return true;
}

}  // namespace chimera
