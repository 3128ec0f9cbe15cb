#pragma once
// Lets the player pick a part up and carry it through the scene: it glides after the finger,
// keeps its depth unless the finger is over a surface of chosen layers, turns to face the side
// of the creature it is on, and says when it is picked up.

#include "common/CallbackEvent.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"

namespace chimera {

/// On every draggable part.
class DragObject : public Component {
 public:
  /// Layers of the surfaces the pointer ray may land on; scene data.
  LayerMask layerMask;
  /// The part follows the pointer; switched by the attach and place behaviours.
  bool canMove = false;
  /// A drag of this part is in progress.
  bool isMoving = false;
  /// World offset from the pointer's world point to where the part goes; scene data (a little
  /// upward, so that the part is held above the finger).
  Vector3 dragOffset;
  /// The part's depth in the main camera's screen space, in metres along its view axis.
  float zCoord = 0;
  /// The last pointer ray GetMousePosition cast.
  Ray ray;
  /// What that ray last hit.
  RaycastHit hitData;
  /// Raised with this component when a drag begins; bound in the scene.
  CallbackEvent OnPartPicked;
  /// Turn the part to the angles of the side of the creature it is on; scene data.
  bool checkLeftOrRight = false;
  /// Without the side turning, turn the part back to zero when pressed; scene data.
  bool setRotToZero = false;
  /// World Euler angles in degrees on the side that reads -1; scene data.
  Vector3 leftAngle;
  /// World Euler angles in degrees on the side that reads +1; scene data.
  Vector3 rightAngle;
  /// The creature's node; taken at start.
  Ref<Transform> player;
  /// The world point the part glides toward.
  Vector3 targetPosition;

  /// Finds the creature and starts the glide target at the part.
  void Start() override;
  /// Glides the part toward targetPosition while it may move.
  void Update() override;
  /// Takes the depth, shows the part's previews on the creature and turns it for its side.
  void OnPointerDown() override;
  /// Moves the glide target to the pointer and says when a drag begins.
  void OnPointerDrag() override;
  /// Ends the drag.
  void OnPointerUp() override;

  /// Takes the part's present depth, so that a drag that resumes keeps it.
  void UpdateZ();
  /// +1 or -1 for the side of forward that target lies on, seen from point; 0 straight ahead or behind.
  float CheckDirection(Vector3 point, Vector3 target, Vector3 forward) const;
  /// The pointer's world point: on a surface of layerMask, else at the part's depth.
  Vector3 GetMousePosition();
  /// Where on the screen the part is held for the pointer: the pointer lifted by dragOffset as
  /// it looks at the part's depth (a part drawn above the finger is not hidden by it).
  Vector3 HeldScreenPoint() const;

 private:
  /// The side test against the creature, or 0 without one.
  float Side() const;
};

}  // namespace chimera
