#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace chimera {

/// The engine's seedable random numbers.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : generator_(seed) {}
  void Seed(uint64_t seed) { generator_.seed(seed); }

  /// A uniform integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  /// A uniform float in [min, max].
  float Range(float min, float max);
  /// A uniform float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  /// A uniform point inside the unit circle.
  Vector2 InsideUnitCircle();

 private:
  std::mt19937_64 generator_;
};

}  // namespace chimera
