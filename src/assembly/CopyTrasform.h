#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

/// On a rig bone: after the frame's animation, hands its bone's pose on to the limb bones it drives.
class CopyTrasform : public Component {
 public:
  std::vector<Ref<Transform>> targets;
  bool copyPosition = false;
  bool copyRotation = false;
  /// Euler angles applied after the bone's rotation, in the bone's own frame.
  Vector3 rotationOffset;

  void LateUpdate() override;
};

}  // namespace chimera
