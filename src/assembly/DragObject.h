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

class DragObject : public Component {
 public:
  /// Surfaces the pointer ray may land on.
  LayerMask layerMask;
  /// The part follows the pointer; switched by the attach and place behaviours.
  bool canMove = false;
  /// A drag of this part is in progress.
  bool isMoving = false;
  Vector3 dragOffset;
  /// The part's depth in the main camera's screen space.
  float zCoord = 0;
  Ray ray;
  RaycastHit hitData;
  /// Raised with this component when a drag begins.
  CallbackEvent OnPartPicked;
  bool checkLeftOrRight = false;
  bool setRotToZero = false;
  Vector3 leftAngle;
  Vector3 rightAngle;
  /// The creature's node.
  Ref<Transform> player;
  Vector3 targetPosition;

  void Start() override;
  void Update() override;
  void OnPointerDown() override;
  void OnPointerDrag() override;
  void OnPointerUp() override;

  /// Takes the part's present depth, so that a drag that resumes keeps it.
  void UpdateZ();
  /// +1 or -1 for the side of forward that target lies on, seen from point; 0 straight ahead or behind.
  float CheckDirection(Vector3 point, Vector3 target, Vector3 forward) const;
  /// The pointer's world point: on a surface of layerMask, else at the part's depth.
  Vector3 GetMousePosition();

 private:
  /// The side test against the creature, or 0 without one.
  float Side() const;
};

}  // namespace chimera
