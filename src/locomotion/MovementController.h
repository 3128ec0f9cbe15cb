#pragma once
// Runs the creature forward along the track (toward world -X) at a ramped speed and eases it
// sideways (world Z) toward the steering target.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MovementController : public Component {
 public:
  Vector3 lastPosition;
  /// Forward coordinate (world X).
  float m_XPos = 0;
  /// Lateral target (world Z).
  float m_TargetPosition = 0;
  /// Lateral half-width.
  float m_MaxXPosition = 0;
  float m_Speed = 0;
  float m_AccelerationSpeed = 0;
  float m_DecelerationSpeed = 0;
  float levelWidth = 0;
  bool m_AutoMoveForward = true;
  /// Lateral coordinate (world Z).
  float m_ZPos = 0;
  float walkSpeed = 0;
  Vector3 pos;
  bool flag = false;

  /// The player is steering.
  bool m_HasInput() const { return hasInput_; }
  /// Moves the steering target by a fraction of the track width (1 = the full width).
  void SetDeltaPosition(float normalizedDeltaPosition);
  void CancelMovement() { hasInput_ = false; }
  void Accelerate(float deltaTime, float targetSpeed);
  void Decelerate(float deltaTime, float targetSpeed);

  void Start() override;
  void Update() override;
  void OnDrawGizmos() override;

 private:
  bool hasInput_ = false;
};

}  // namespace chimera
