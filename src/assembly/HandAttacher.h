#pragma once

#include "assembly/PartAnimator.h"

namespace chimera {

/// On the body: the rig arm copiers that drive every arm placed on the body surface.
class HandAttacher : public Component {
 public:
  Ref<CopyTrasform> leftArm;
  Ref<CopyTrasform> leftForeArm;
  Ref<CopyTrasform> leftHand;
  Ref<CopyTrasform> rightArm;
  Ref<CopyTrasform> rightForeArm;
  Ref<CopyTrasform> rightHand;

  /// Adds the arm's bones to the copiers of its side (right if its parent faces the body's way).
  void AddHand(Transform& arm, Transform& foreArm, Transform& hand);
};

}  // namespace chimera
