#pragma once
// How many pixels a page draws for each of its points. A phone's screen has two to four pixels
// a point; drawing all of them costs more than the picture gains past two, and more than a slow
// phone can draw sixty times a second. So the ratio starts at the device's own, at most
// kMaxRatio (less on a slow device), and steps down while the frames come too far apart for the
// time the game itself takes, until they hold their rate or one pixel a point is reached. It
// never steps back up: a picture that changes sharpness back and forth is worse than a steady
// softer one.
//
// Typical use: ask ratio() for the canvas size, and tell AddFrame the time between each two
// frames the browser showed and the game's own share of it.

#include <array>
#include <cstddef>

namespace chimera {

class DrawingScale {
 public:
  static constexpr double kMaxRatio = 2.0;
  /// Where a slow device starts.
  static constexpr double kSlowDeviceRatio = 1.5;
  /// Frames further apart than this are too slow (under 50 a second).
  static constexpr double kLongFrameMs = 20.0;
  /// Each step down keeps this share of the pixels a point.
  static constexpr double kStep = 0.8;
  /// The frames judged together: about three quarters of a second.
  static constexpr size_t kWindow = 45;

  /// deviceRatio is the device's pixels a point; pinnedRatio, when above 0, is drawn whatever
  /// the frames do (a test's steady picture).
  DrawingScale(double deviceRatio, bool slowDevice, double pinnedRatio = 0);

  /// Pixels a point to draw with now.
  double ratio() const { return ratio_; }
  /// Takes one frame: the milliseconds since the one before it was shown, and how many of them
  /// the game's own work took. True when the ratio has just stepped down.
  bool AddFrame(double intervalMs, double workMs);

 private:
  double ratio_;
  double floor_;
  bool pinned_;
  std::array<double, kWindow> intervals_{};
  std::array<double, kWindow> work_{};
  size_t count_ = 0;
};

}  // namespace chimera
