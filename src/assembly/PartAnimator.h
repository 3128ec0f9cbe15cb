#pragma once
// Limb positions of the creature's rigs: each drives the bones of the limb attached to it.

#include "common/CreateMonsterPhase.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class CopyTrasform;

/// On the root of a limb model: its own upper, middle and lower bone.
class Part : public Component {
 public:
  /// The upper bone (an arm's upper arm); scene data, as are the two below.
  Ref<Transform> thigh;
  /// The middle bone.
  Ref<Transform> knee;
  /// The lower bone.
  Ref<Transform> ankle;
};

/// On the root of an arm model that can be placed on the body surface.
class ArmAnimater : public Component {
 public:
  /// The upper arm bone; scene data, as are the two below.
  Ref<Transform> arm;
  /// The forearm bone.
  Ref<Transform> foreArm;
  /// The hand bone.
  Ref<Transform> hand;
};

/// One limb position of a leg or arm set: the copiers on the rig bones of that position.
class PartAnimator : public Component {
 public:
  /// LEG or HAND; other kinds record no limb template. Scene data, as is every field here.
  CreateMonsterPhase partName = CreateMonsterPhase::LEG;
  /// The position is on the creature's left.
  bool isLeft = false;
  /// The copier on the rig's upper bone of this position.
  Ref<CopyTrasform> thigh;
  /// The copier on the middle bone.
  Ref<CopyTrasform> knee;
  /// The copier on the lower bone.
  Ref<CopyTrasform> ankle;

  /// Makes the position's copiers drive this limb (and only it) and records the first limb of
  /// each kind and side as the template for later limb changes.
  void AddPart(Transform& t);
};

}  // namespace chimera
