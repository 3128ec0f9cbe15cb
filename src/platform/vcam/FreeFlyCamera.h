#pragma once
// A free-fly controller for the camera on its object, idle until switched on: dragging the
// pointer turns the view, the arrow keys (or W, A, S, D) fly along it. While it is on it owns
// the camera, so a CameraBrain on the same object is switched off.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class FreeFlyCamera : public Component {
 public:
  /// The switch: off, the controller does nothing; set in the editor or by the scene's UI.
  bool isOn = false;
  /// Flying speed in world units per second.
  float moveSpeed = 6;
  /// Degrees of turn per screen pixel the pointer is dragged.
  float lookSpeed = 0.25f;

  /// Turns and flies from the frame's input while on.
  void Update() override;

 private:
  float yaw_ = 0;
  float pitch_ = 0;
  bool took_ = false;  // the brain has been switched off and the angles read from the camera
  Vector2 lastPointer_;
};

}  // namespace chimera
