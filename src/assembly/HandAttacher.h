#pragma once

#include "assembly/PartAnimator.h"

namespace chimera {

/// On the body: the rig arm copiers that drive every arm placed on the body surface.
class HandAttacher : public Component {
 public:
  /// The copier on the rig's left upper arm bone; scene data, as are the five below.
  Ref<CopyTrasform> leftArm;
  /// On the left forearm bone.
  Ref<CopyTrasform> leftForeArm;
  /// On the left hand bone.
  Ref<CopyTrasform> leftHand;
  /// On the right upper arm bone.
  Ref<CopyTrasform> rightArm;
  /// On the right forearm bone.
  Ref<CopyTrasform> rightForeArm;
  /// On the right hand bone.
  Ref<CopyTrasform> rightHand;

  /// Adds the arm's bones to the copiers of its side (right if its parent faces the body's way).
  void AddHand(Transform& arm, Transform& foreArm, Transform& hand);
};

}  // namespace chimera
