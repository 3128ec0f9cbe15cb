#pragma once
// The autoplay's watch on the physics: after every frame each simulated body must hold finite
// values and stay inside the level it is played in. A body that breaks either is named, so a
// long run points at the thing that went wrong rather than at what it later broke.

#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace chimera {

/// A box in world space, in metres.
struct WorldBox {
  Vector3 min;
  Vector3 max;
  bool Contains(const Vector3& point) const;
};

class PhysicsHealth {
 public:
  /// Takes the bounds from the scene as it is laid out now: every object of the level being
  /// played, hidden ones included (the walls the villain is thrown through), every other shown
  /// object, and a margin for what a blow or a fall can fling.
  void Measure(Engine& engine);
  /// The first active body found with a value that is not finite or outside the bounds,
  /// described with its path; none when every body is sound or nothing was measured yet.
  std::optional<std::string> Check(Engine& engine) const;
  /// The bounds Measure took; none before.
  const std::optional<WorldBox>& bounds() const { return bounds_; }

 private:
  std::optional<WorldBox> bounds_;
};

}  // namespace chimera
