#pragma once
// Slot attachment: while the part is dragged, the slot behind it lights up and the part flies
// onto it; releasing it there makes the part a piece of the creature.

#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"

namespace chimera {

class Camera;
class CharacterJoint;
class DragObject;
class HighlightObject;

class AttachObject : public Component {
 public:
  Ref<DragObject> dragObject;
  /// Layers of the slots.
  LayerMask raycastLayer;
  Ease flyEase = Ease::OutQuad;
  float flyTime = 0;
  /// The slot the part sits on, or none.
  Ref<Transform> target;
  /// The slot's parent: the part's parent once attached.
  Ref<Transform> newParent;
  Ref<HighlightObject> highlight;
  bool resetToOriginalPosition = false;
  Vector3 startPosition;
  Vector3 startRotation;
  /// The part's joint to the creature's ragdoll, or none.
  Ref<CharacterJoint> joint;
  EventList OnPartAttached;
  /// The flight onto the current slot has been started.
  bool flag = false;
  /// The part has been pressed; never cleared.
  bool isMouseDown = false;
  /// Pointer position when the part last snapped, or in the last frame with no slot behind it.
  Vector3 attachmentTimeMousePos;
  /// Pointer travel in pixels beyond which a snapped part is torn off its slot.
  float minDistanceToDetachObject = 150;

  void Start() override;
  void Update() override;
  void OnPointerDown() override;
  /// The drop: attaches the part to the slot it sits on, or sends it home.
  void SetLegToCharacter();
  /// Lets go of the slot the part sat on.
  void DeselectObject();

 private:
  /// The slot seen through the part's centre from the camera, or null.
  Transform* SlotBehindPart(const Camera& camera);
  /// Lights the slot up in place of the one lit before.
  void HighlightSlot(Transform& slot);
  void ClearHighlight();
  /// Starts the flight onto the slot and holds the drag while the part snaps there.
  void FlyOnto(Transform& slot, const Vector3& pointer);
};

}  // namespace chimera
