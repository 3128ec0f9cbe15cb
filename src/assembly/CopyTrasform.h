#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

/// On a rig bone: after the frame's animation, hands its bone's pose on to the limb bones it drives.
class CopyTrasform : public Component {
 public:
  /// The limb bones the rig bone drives; scene data, replaced when a limb is attached.
  std::vector<Ref<Transform>> targets;
  /// Copy the bone's world position; scene data.
  bool copyPosition = false;
  /// Copy the bone's world rotation; scene data.
  bool copyRotation = false;
  /// Euler angles in degrees applied after the bone's rotation, in the bone's own frame; scene data.
  Vector3 rotationOffset;

  /// Hands the bone's pose on to every target, after the frame's animation.
  void LateUpdate() override;
};

}  // namespace chimera
