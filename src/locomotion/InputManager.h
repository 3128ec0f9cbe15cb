#pragma once
// Turns the player's sideways drag into a change of the creature's steering target.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MovementController;

class InputManager : public Component {
 public:
  /// Multiplier of the pointer's horizontal motion, measured in screen widths.
  float m_InputSensitivity = 1.5f;
  bool m_HasInput = false;
  Vector3 m_InputPosition;
  Vector3 m_PreviousInputPosition;
  Ref<MovementController> movementController;

  void Awake() override;
  void Update() override;
};

}  // namespace chimera
