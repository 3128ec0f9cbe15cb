/*
 * Each frame probes the ground below every foot and restarts a foot's step when the hit lies
 * beyond stepDistance. It then moves the target along the arc or, once lerp reaches 1, makes the
 * landing point the start of the next step.
 */
#include "locomotion/ProceduralAnimation.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace chimera {

void ProceduralAnimation::Update() {
  Physics* physics = engine().FindService<Physics>();
  const float dt = engine().time().deltaTime;
  for (TargetData& foot : targetDatas) {
    RaycastHit hit;
    if (physics && foot.raycastPoint &&
        physics->Raycast(foot.raycastPoint->position(), Vector3::Down(), hit, kProbeLength, layers) &&
        Vector3::Distance(hit.point, foot.newPosition) > foot.stepDistance) {
      // A step under way starts again from the point the interrupted step began at.
      foot.lerp = 0;
      foot.newPosition = hit.point;
    }
    if (foot.lerp < 1) {
      const float t = Mathf::Clamp01(foot.lerp);
      // At lerp 0.5 the sine is 1, so the foot is halfway along and a full stepHeight above the
      // straight line.
      const Vector3 at = Vector3::Lerp(foot.oldPosition, foot.newPosition, t) +
                         Vector3(0, std::sin(foot.lerp * Mathf::PI) * stepHeight, 0);
      if (foot.target) foot.target->SetPosition(at);
      foot.lerp += dt * speed;
    } else {
      foot.oldPosition = foot.newPosition;
    }
  }
}

}  // namespace chimera
