#pragma once
// Runs the creature forward along the track (toward world -X) at a ramped speed and eases it
// sideways (world Z) toward the steering target.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

/// On the creature's node; switched on when the run starts.
class MovementController : public Component {
 public:
  /// The world position written in the frame before.
  Vector3 lastPosition;
  /// Forward coordinate (world X), in metres; taken from the node at start.
  float m_XPos = 0;
  /// Lateral target (world Z), in metres, within the half-width once steering began.
  float m_TargetPosition = 0;
  /// Lateral half-width in metres, half of levelWidth; set at start.
  float m_MaxXPosition = 0;
  /// Forward speed, in metres per second.
  float m_Speed = 0;
  /// How fast m_Speed rises, in metres per second squared; scene data.
  float m_AccelerationSpeed = 0;
  /// How fast m_Speed falls, in metres per second squared; scene data.
  float m_DecelerationSpeed = 0;
  /// Full width of the track, in metres; scene data.
  float levelWidth = 0;
  /// The creature always runs; off, it runs only while the pointer is held. Scene data.
  bool m_AutoMoveForward = true;
  /// Lateral coordinate (world Z), in metres; taken from the node at start.
  float m_ZPos = 0;
  /// Cruising speed in metres per second; also scales how fast the creature moves sideways. Scene data.
  float walkSpeed = 0;
  /// The world position written every frame; its height is the start height.
  Vector3 pos;
  /// This component switched the run animation on (press-to-run only).
  bool flag = false;

  /// The player is steering.
  bool m_HasInput() const { return hasInput_; }
  /// Moves the steering target by a fraction of the track width (1 = the full width).
  void SetDeltaPosition(float normalizedDeltaPosition);
  /// The player stopped steering; the creature keeps its lateral place.
  void CancelMovement() { hasInput_ = false; }
  /// Raises m_Speed by the acceleration over deltaTime seconds, up to targetSpeed.
  void Accelerate(float deltaTime, float targetSpeed);
  /// Lowers m_Speed by the deceleration over deltaTime seconds, down to targetSpeed.
  void Decelerate(float deltaTime, float targetSpeed);

  /// Takes the half-width and the start position.
  void Start() override;
  /// Ramps the speed, runs forward, eases sideways toward the target and turns along the way.
  void Update() override;
  /// Draws the creature's forward direction, for the debug view.
  void OnDrawGizmos() override;

 private:
  bool hasInput_ = false;
};

}  // namespace chimera
