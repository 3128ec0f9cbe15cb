#pragma once
// A handle to one running tween. It stays safe to use after the tween has ended: every
// operation on a finished or killed tween does nothing, and IsActive() reads false. A handle is
// good for as long as the engine whose tweens it names.

#include <cstdint>
#include <functional>

#include "platform/core/Easing.h"

namespace chimera {

class Tweens;
struct TweenState;

/// How a tween repeats: from the start again, back and forth, or onward by the same change.
enum class LoopType : int { Restart, Yoyo, Incremental };

/// How a rotation tween turns: the short way between the two rotations, or through the Euler numbers.
enum class RotateMode : int { Shortest, Euler };

class Tween {
 public:
  /// An empty handle: never active.
  Tween() = default;

  /// Shapes the progress; out-quadratic unless set.
  Tween& SetEase(Ease ease);
  /// Runs count passes in all (-1 or any negative: forever) repeating as type says.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Counts real seconds, unaffected by the time scale, instead of scaled ones.
  Tween& SetRealTime(bool realTime = true);
  /// Called after every step that moves the value.
  Tween& OnUpdate(std::function<void()> callback);
  /// Called once, after the last pass has reached its end (not when killed without completing).
  Tween& OnComplete(std::function<void()> callback);

  /// True while the tween runs.
  bool IsActive() const;
  /// Stops it where it is, or first jumps to its end and runs its completion.
  void Kill(bool complete = false);

 private:
  friend class Tweens;
  Tween(Tweens* owner, uint32_t slot, uint32_t generation) : owner_(owner), slot_(slot), generation_(generation) {}
  TweenState* State() const;

  Tweens* owner_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace chimera
