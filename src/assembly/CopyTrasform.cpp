/*
 * Pushes this node's world rotation and position, as its two flags allow, onto the targets,
 * skipping references that are unset.
 */
#include "assembly/CopyTrasform.h"

namespace chimera {

void CopyTrasform::LateUpdate() {
  if (targets.empty()) return;
  const Transform& bone = transform();
  for (Ref<Transform>& target : targets) {
    if (!target) continue;
    if (copyRotation) target->SetRotation(bone.rotation() * Quaternion::Euler(rotationOffset));
    if (copyPosition) target->SetPosition(bone.position());
  }
}

}  // namespace chimera
