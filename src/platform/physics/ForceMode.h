#pragma once

namespace chimera {

/// How AddForce applies its vector: over the next step or at once, scaled by the mass or not.
enum class ForceMode {
  /// Mass-dependent, spread over the next step (newtons).
  Force,
  /// Mass-independent, spread over the next step (metres per second squared).
  Acceleration,
  /// Mass-dependent, at once (newton seconds).
  Impulse,
  /// Mass-independent, at once (metres per second).
  VelocityChange
};

}  // namespace chimera
