#pragma once
// Surface placement: while the pointer is held over the creature's body the part sits on the
// surface facing out; releasing it there ties it to the nearest vertex of the body's mesh.

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/RaycastHit.h"

namespace chimera {

class DragObject;
class Input;
class VertexData;

/// On a part template that goes anywhere on the creature's body surface.
class PlaceObject : public Component {
 public:
  /// Layers of the creature's body; scene data.
  LayerMask monsterLayer;
  /// The part reacts to the pointer; set when it is pressed.
  bool canMove = false;
  /// The body under the pointer in the last frame the button was held, or none.
  Ref<VertexData> vertexData;
  /// Keep the part's first child turning toward direction; scene data.
  bool childAlwaysFace = false;
  /// The world direction the first child turns toward; scene data.
  Vector3 direction;
  /// The drag on the same node; looked up at start.
  Ref<DragObject> dragObject;
  /// Takes the part's pose when pressed and is hidden once the part is placed, or none; scene data.
  Ref<Transform> referenceObject;
  /// A release away from the body sends the part back to its start pose; scene data.
  bool resetToOriginalPosition = false;
  /// World position at start.
  Vector3 startPosition;
  /// World Euler angles at start, in degrees, each in [0, 360).
  Vector3 startRotation;

  /// Finds the drag and takes the start pose.
  void Start() override;
  /// Turns the first child; while pressed, rides the body under the pointer and places or lets go on release.
  void Update() override;
  /// Puts the companion at the part's pose and lets the part react to the pointer.
  void OnPointerDown() override;
  /// Ties the part to the body under it and starts its limbs following the rig.
  void SetChild();

 private:
  /// While the button is held: rides the body surface where the part is held (or, off the body
  /// there, under the pointer itself), or lets the drag go on.
  void FollowPointer(const Input& input);
  /// Puts the part on the surface point, facing out, and stops the drag from moving it.
  void SitOnSurface(const RaycastHit& hit);
  /// The pointer is off the body: forgets it, hands the part back to the drag and turns it home.
  void LeaveBody();
  /// The button went up: places the part on the body under it, or lets it go.
  void Release();
};

}  // namespace chimera
