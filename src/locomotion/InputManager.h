#pragma once
// Turns the player's sideways drag into a change of the creature's steering target.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MovementController;

/// On the creature's node; switched on when the run starts.
class InputManager : public Component {
 public:
  /// Multiplier of the pointer's horizontal motion, measured in screen widths; scene data.
  float m_InputSensitivity = 1.5f;
  /// The pointer was held in the latest frame.
  bool m_HasInput = false;
  /// The pointer's screen position this frame, in pixels.
  Vector3 m_InputPosition;
  /// The pointer's screen position in the frame before, in pixels.
  Vector3 m_PreviousInputPosition;
  /// The movement it steers; looked up on the same node when created.
  Ref<MovementController> movementController;

  /// Looks the movement up.
  void Awake() override;
  /// Turns the held pointer's sideways motion into a steering change, or cancels the steering.
  void Update() override;
};

}  // namespace chimera
