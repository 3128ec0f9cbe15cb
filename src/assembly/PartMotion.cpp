/*
 * Hands each glide to the engine's tween service, which plays it on the part's own node over the
 * given seconds.
 */
#include "assembly/PartMotion.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace chimera::PartMotion {

void TurnTo(Component& part, const Vector3& eulerAngles, float seconds, Ease ease) {
  Tweens::Of(part.engine()).Rotation(part.transform(), eulerAngles, seconds, RotateMode::Shortest).SetEase(ease);
}

void MoveTo(Component& part, const Vector3& position, float seconds, Ease ease) {
  Tweens::Of(part.engine()).Position(part.transform(), position, seconds).SetEase(ease);
}

// The move and the turn are separate tweens of equal length, so position and angles arrive
// together.
void ReturnToStart(Component& part, const Vector3& startPosition, const Vector3& startRotation) {
  MoveTo(part, startPosition, 0.2f, Ease::Linear);
  TurnTo(part, startRotation, 0.2f, Ease::Linear);
}

}  // namespace chimera::PartMotion
