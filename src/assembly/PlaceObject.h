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

class PlaceObject : public Component {
 public:
  /// Layers of the creature's body.
  LayerMask monsterLayer;
  /// The part reacts to the pointer; set when it is pressed.
  bool canMove = false;
  /// The body under the pointer in the last frame the button was held, or none.
  Ref<VertexData> vertexData;
  /// Keep the part's first child turning toward direction.
  bool childAlwaysFace = false;
  Vector3 direction;
  Ref<DragObject> dragObject;
  /// Takes the part's pose when pressed and is hidden once the part is placed.
  Ref<Transform> referenceObject;
  bool resetToOriginalPosition = false;
  Vector3 startPosition;
  Vector3 startRotation;

  void Start() override;
  void Update() override;
  void OnPointerDown() override;
  /// Ties the part to the body under it and starts its limbs following the rig.
  void SetChild();

 private:
  /// While the button is held: rides the body surface under the pointer, or lets the drag go on.
  void FollowPointer(const Input& input);
  /// Puts the part on the surface point, facing out, and stops the drag from moving it.
  void SitOnSurface(const RaycastHit& hit);
  /// The pointer is off the body: forgets it, hands the part back to the drag and turns it home.
  void LeaveBody();
  /// The button went up: places the part on the body under it, or lets it go.
  void Release();
};

}  // namespace chimera
