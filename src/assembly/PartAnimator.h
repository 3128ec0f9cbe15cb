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
  Ref<Transform> thigh;
  Ref<Transform> knee;
  Ref<Transform> ankle;
};

/// On the root of an arm model that can be placed on the body surface.
class ArmAnimater : public Component {
 public:
  Ref<Transform> arm;
  Ref<Transform> foreArm;
  Ref<Transform> hand;
};

/// One limb position of a leg or arm set: the copiers on the rig bones of that position.
class PartAnimator : public Component {
 public:
  CreateMonsterPhase partName = CreateMonsterPhase::LEG;
  bool isLeft = false;
  Ref<CopyTrasform> thigh;
  Ref<CopyTrasform> knee;
  Ref<CopyTrasform> ankle;

  /// Makes the position's copiers drive this limb (and only it) and records the first limb of
  /// each kind and side as the template for later limb changes.
  void AddPart(Transform& t);
};

}  // namespace chimera
