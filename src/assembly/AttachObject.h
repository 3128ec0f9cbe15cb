#pragma once
// Slot attachment: while the part is dragged, the slot behind it lights up and the part flies
// onto it; releasing it there makes the part a piece of the creature. A part let go over the
// preview its press put on the creature, or over the creature's body, goes onto its slot too.

#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"

namespace chimera {

class Camera;
class CharacterJoint;
class Input;
class DragObject;
class HighlightObject;

/// On a part template that goes onto a slot of the creature.
class AttachObject : public Component {
 public:
  /// The drag on the same node; looked up at start.
  Ref<DragObject> dragObject;
  /// Layers of the slots; scene data.
  LayerMask raycastLayer;
  /// Easing of the flight onto a slot; scene data.
  Ease flyEase = Ease::OutQuad;
  /// Seconds the flight onto a slot takes; scene data.
  float flyTime = 0;
  /// The slot the part sits on, or none.
  Ref<Transform> target;
  /// The slot's parent: the parent of an arm or leg once attached.
  Ref<Transform> newParent;
  /// The lit slot, or none.
  Ref<HighlightObject> highlight;
  /// A release away from every slot sends the part back to its start pose; scene data.
  bool resetToOriginalPosition = false;
  /// World position at start.
  Vector3 startPosition;
  /// World Euler angles at start, in degrees, each in [0, 360).
  Vector3 startRotation;
  /// The part's joint to the creature's ragdoll, or none; scene data.
  Ref<CharacterJoint> joint;
  /// Raised once the part is attached; bound in the scene.
  EventList OnPartAttached;
  /// The flight onto the current slot has been started.
  bool flag = false;
  /// The part has been pressed; never cleared.
  bool isMouseDown = false;
  /// Pointer screen position, in pixels, when the part last snapped, or in the last frame with no slot behind it.
  Vector3 attachmentTimeMousePos;
  /// Pointer travel in pixels beyond which a snapped part is torn off its slot.
  float minDistanceToDetachObject = 150;
  /// Layers of the creature's body: a drag of this part let go over it, nearer this part's
  /// previews than any slot of another kind, puts the part on the free slot whose preview lies
  /// nearest; scene data (none: only slots and previews take it).
  LayerMask bodyLayer;

  /// Finds the drag and takes the start pose.
  void Start() override;
  /// Drops the part on release; while it is dragged, snaps it onto the slot behind it or tears it off.
  void Update() override;
  /// Hands the part to the drag and remembers the press.
  void OnPointerDown() override;
  /// The slot a drop of this part away from every slot goes onto: the one whose preview the
  /// finger or the held part is over, else, over the body where the part belongs, the one whose
  /// preview lies nearest (none where a slot of another kind lies nearer); null elsewhere.
  Transform* SlotForDrop(const Camera& camera, const Input& input) const;
  /// The drop: attaches the part to the slot it sits on, or sends it home.
  void SetLegToCharacter();
  /// Lets go of the slot the part sat on.
  void DeselectObject();

 private:
  /// The slot seen through the part's centre from the camera, or null.
  Transform* SlotBehindPart(const Camera& camera);
  /// Lights the slot up in place of the one lit before.
  void HighlightSlot(Transform& slot);
  /// Puts the lit slot, if any, back to its plain colour.
  void ClearHighlight();
  /// Starts the flight onto the slot and holds the drag while the part snaps there.
  void FlyOnto(Transform& slot, const Vector3& pointer);

  /// The release to come ends a press on this part (not a press elsewhere after an earlier one).
  bool ownPress_ = false;
};

}  // namespace chimera
