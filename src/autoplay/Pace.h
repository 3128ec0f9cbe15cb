#pragma once
// How fast the autoplay's finger goes. A person's pace is what the game is balanced and tested
// for: a handful of taps a second, each held down for a few frames, drags at the speed of a
// finger, and a moment to see what appeared before answering it. The fast pace is the autoplay's
// old speed, for soaks and benchmarks that want as many attempts as a run can play.

#include <optional>
#include <string>

namespace chimera {

/// The timings of one pace. Times are in seconds, distances in pixels of a screen 960 high.
struct Pace {
  /// From something new to act on (a panel, a phase, the next gate) to the finger answering it.
  float reaction = 0;
  /// After a gesture, before the next one on the same thing.
  float rest = 0;
  /// How often it looks again when there was nothing to do.
  float poll = 0;
  /// How long a tap's finger stays down; 0 presses and releases in one frame.
  float tapHold = 0;
  /// Between the taps on the villain, and between those charging the final punch.
  float fightTapInterval = 0;
  float chargeTapInterval = 0;
  /// How long a series of taps lasts before it looks again.
  float tapSeries = 0;
  /// How much a tap's moment and place wander from the beat and the aim.
  float tapJitter = 0;
  float aimJitter = 0;
  /// How fast a dragged finger glides, within the shortest and longest glide.
  float dragSpeed = 0;
  float shortestGlide = 0;
  float longestGlide = 0;
  /// Without a speed, how long every drag of a part and every steering nudge glides.
  float dragGlide = 0;
  float nudgeGlide = 0;
  /// How long the finger rests over a drop before letting go, and holds a steering nudge.
  float dropHold = 0;
  float nudgeHold = 0;

  /// How long a glide over pixels takes: from the speed, or fixedGlide without one.
  float GlideSeconds(float pixels, float fixedGlide) const;

  /// A person's pace: at most eight taps a second, pressed and released on different frames.
  static Pace Person();
  /// As fast as the frames allow, the finger down and up in one frame.
  static Pace Fast();
  /// The pace of a name ("person" or "fast"); none for another.
  static std::optional<Pace> Named(const std::string& name);
};

}  // namespace chimera
