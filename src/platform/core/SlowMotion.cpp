/*
 * Lowers the engine's time scale during a slow motion and puts back the one it found, counting in
 * unscaled time so that the slowdown does not stretch itself.
 */
#include "platform/core/SlowMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace chimera {

void SlowMotion::Play() {
  if (!isActiveAndEnabled()) return;
  // Taken only from rest: a replay would otherwise save the slowed scale as the one to restore.
  if (!playing_) restore_ = engine().time().timeScale;
  playing_ = true;
  age_ = 0;
  engine().time().timeScale = std::isfinite(scale) && scale > 0 ? std::min(scale, restore_) : restore_;
}

void SlowMotion::Update() {
  if (!playing_) return;
  age_ += engine().time().unscaledDeltaTime;
  const float slow = std::isfinite(scale) && scale > 0 ? std::min(scale, restore_) : restore_;
  if (age_ < hold) {
    engine().time().timeScale = slow;
    return;
  }
  const float t = recover > 0 ? (age_ - hold) / recover : 1;
  if (t >= 1) {
    engine().time().timeScale = restore_;
    playing_ = false;
    return;
  }
  // Squaring t makes the return start gently: from 0.25 to 1, halfway gives 0.25 + 0.75 * 0.25 =
  // 0.4375.
  engine().time().timeScale = slow + (restore_ - slow) * t * t;
}

void SlowMotion::OnDisable() {
  if (!playing_) return;
  engine().time().timeScale = restore_;
  playing_ = false;
}

}  // namespace chimera
