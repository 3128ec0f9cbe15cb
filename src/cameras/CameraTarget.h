#pragma once
// Points a virtual camera at the player's creature once, before its first frame.

#include "platform/core/Component.h"

namespace chimera {

class VirtualCamera;

class CameraTarget : public Component {
 public:
  /// The virtual camera on this object, looked up when the component is created.
  Ref<VirtualCamera> virtualCamera;

  /// Finds the camera.
  void Awake() override;
  /// Follows and looks at the creature when it is live; otherwise the camera keeps its targets.
  void Start() override;
};

}  // namespace chimera
