#pragma once
// The short glides a part makes while it is handled: turning, flying to a pose, going home.

#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Math.h"

namespace chimera::PartMotion {

/// Turns the part's node to world Euler angles over seconds, the short way.
void TurnTo(Component& part, const Vector3& eulerAngles, float seconds, Ease ease = Ease::OutQuad);
/// Moves the part's node to a world position over seconds.
void MoveTo(Component& part, const Vector3& position, float seconds, Ease ease = Ease::OutQuad);
/// Sends the part back to its start pose in 0.2 s, linearly.
void ReturnToStart(Component& part, const Vector3& startPosition, const Vector3& startRotation);

}  // namespace chimera::PartMotion
