#pragma once
// The tween service: moves one property of a target from its value when the tween starts to an
// end value over a duration, advancing once per frame after the waiting routines.
//
//   Tweens::Of(engine).Position(transform(), stopPoint, 0.5f).SetEase(Ease::Linear).OnComplete([this] { Turn(); });
//
// Lifetime: a tween holds its target as a reference and ends silently, without callbacks, once
// the target has been destroyed. A tween started during a frame takes its start value at that
// moment and first advances in the next tween step (one started by a tween callback waits for the
// next frame). Tweens advance in the order they were started.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace chimera {

struct TweenTrack;

class Tweens : public Service {
 public:
  /// Advances the engine's tweens at its tween step from now on.
  explicit Tweens(Engine& engine);
  ~Tweens() override;

  /// The engine's tween service, added on first use.
  static Tweens& Of(Engine& engine);

  /// Moves the node's world position to end.
  Tween Position(Transform& target, const Vector3& end, float duration);
  /// Turns the node's world rotation to the Euler angles end (degrees).
  Tween Rotation(Transform& target, const Vector3& endEulerDegrees, float duration,
                 RotateMode mode = RotateMode::Shortest);
  /// Scales the node's local scale to (end, end, end).
  Tween Scale(Transform& target, float end, float duration);
  /// Moves any property of target read by get and written by set; they are only called while target is live.
  Tween To(Object& target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
  /// The same for a two-component value, such as an anchored position.
  Tween To(Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
  /// The same for a three-component value.
  Tween To(Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
  /// The same for a colour, channel by channel.
  Tween To(Object& target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

  /// Ends every tween of target (the object given when it was started): where they are, or at
  /// their end with their completion run first. Returns how many were running.
  int Kill(const Object& target, bool complete = false);
  /// The number of tweens of target that are running.
  int CountOf(const Object& target) const;
  /// The number of tweens running.
  int ActiveCount() const;

 private:
  friend class Tween;
  template <class V>
  Tween Start(Object& target, std::function<V()> get, std::function<void(V)> set, V end, float duration);
  Tween Add(Object& target, std::unique_ptr<TweenTrack> track, float duration);
  Tween Reject(const Object& target, const char* reason);
  TweenState* Find(uint32_t slot, uint32_t generation) const;
  void Step();
  void Advance(TweenState& tween, float deltaTime);
  void Complete(TweenState& tween);
  void Retire(TweenState& tween);
  void Compact();

  Engine& engine_;
  std::vector<std::unique_ptr<TweenState>> slots_;
  std::vector<uint32_t> order_;      // running slots in the order they were started
  std::vector<uint32_t> freeSlots_;  // filled after a step, so a step never reuses a slot it walks
  int active_ = 0;
};

}  // namespace chimera
