#include "platform/core/Random.h"

namespace chimera {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Spelled out rather than through std::uniform_int_distribution so that a seed gives the same
  // numbers with every standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t draw;
  do {
    draw = generator_();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  double unit = static_cast<double>(generator_() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(min + (max - min) * unit);
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace chimera
