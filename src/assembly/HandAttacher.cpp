/*
 * Sorts a placed arm to the rig's left or right copiers by the way it faces and appends its three
 * bones, so arms added earlier stay on the same copiers.
 */
#include "assembly/HandAttacher.h"

#include "assembly/CopyTrasform.h"

namespace chimera {

namespace {
void Append(Ref<CopyTrasform>& copier, Transform& bone) {
  if (copier) copier->targets.emplace_back(&bone);
}
}  // namespace

void HandAttacher::AddHand(Transform& arm, Transform& foreArm, Transform& hand) {
  Vector3 armParentForward = arm.parent() ? arm.parent()->forward() : arm.forward();
  float s = Vector3::Dot(transform().forward(), armParentForward);
  // A dot of exactly 0, a parent facing square to the body, counts as left.
  bool right = s > 0;
  Append(right ? rightArm : leftArm, arm);
  Append(right ? rightForeArm : leftForeArm, foreArm);
  Append(right ? rightHand : leftHand, hand);
}

}  // namespace chimera
