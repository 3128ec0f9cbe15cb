/*
 * Casts a ray down from the parent each frame and lays the shadow on the ground it hits, or hides
 * it.
 */
#include "flow/BlobShadow.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace chimera {

void BlobShadow::LateUpdate() {
  const Transform* owner = transform().parent();
  Physics* physics = engine().FindService<Physics>();
  RaycastHit hit;
  const bool grounded =
      owner && physics && physics->Raycast(owner->position(), Vector3::Down(), hit, reach, groundLayer);
  Show(grounded);
  // The identity rotation keeps the shadow level however the parent tilts.
  if (grounded) transform().SetPositionAndRotation(hit.point + Vector3::Up() * lift, Quaternion::Identity());
}

void BlobShadow::Show(bool shown) {
  // Only the children are switched, so the node itself stays active to show them again.
  for (Transform* look : transform().children()) {
    if (look->gameObject().activeSelf() != shown) look->gameObject().SetActive(shown);
  }
}

}  // namespace chimera
