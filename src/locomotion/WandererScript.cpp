/*
 * Steers the walker by handing it, each frame, the vector to a random goal as both move and face
 * direction, and replaces the goal once the body comes near.
 */
#include "locomotion/WandererScript.h"

#include "locomotion/MultiLegWalkerCode.h"
#include "platform/core/Engine.h"

namespace chimera {

void WandererScript::UpdateDestination() {
  const Vector2 c = engine().random().InsideUnitCircle();
  destination = {500 + 30 * c.x, transform().position().y, 500 + 30 * c.y};
}

void WandererScript::Start() {
  walkerScript = gameObject().GetComponent<MultiLegWalkerCode>();
  UpdateDestination();
}

void WandererScript::Update() {
  const Vector3 at = transform().position();
  // Height is left out of the distance, so ground that rises or falls cannot keep a goal from
  // being reached.
  if (Vector2::Distance({destination.x, destination.z}, {at.x, at.z}) < 5) UpdateDestination();
  direction = destination - at;
  if (MultiLegWalkerCode* walker = walkerScript.Get()) {
    walker->MoveDirection = direction;
    walker->FaceDirection = direction;
  }
}

}  // namespace chimera
