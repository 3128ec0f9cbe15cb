#pragma once
// A moment of slow motion: Play drops the engine's time scale to scale at once, holds it for
// hold real seconds, then eases it back over recover real seconds to what it was. Everything
// that runs in scaled time (physics, animation, tweens, particles) slows with it.

#include "platform/core/Component.h"

namespace chimera {

class SlowMotion : public Component {
 public:
  /// The time scale while it holds, above zero.
  float scale = 0.25f;
  /// Real seconds at that scale, then real seconds back to full speed.
  float hold = 0.35f;
  float recover = 0.3f;

  /// Starts the slow motion; played again while it runs, it starts over from the same
  /// time scale it first left.
  void Play();
  bool playing() const { return playing_; }

  void Update() override;
  /// Gives the time scale back if it is stopped halfway.
  void OnDisable() override;

 private:
  float restore_ = 1;
  float age_ = 0;
  bool playing_ = false;
};

}  // namespace chimera
