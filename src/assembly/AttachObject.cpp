/*
 * Lets a dragged part snap to a slot, tear loose again and finally join the creature. A press arms
 * the part; from then on Update looks for a slot each frame while the drag is moving and records
 * it in target, which the release reads to choose between attaching and going home. The flag and
 * the stored pointer position carry the snap from frame to frame. Attaching removes the drag and
 * disables this component, so it ends the part's life as something to pick up.
 */
#include "assembly/AttachObject.h"

#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/HighlightObject.h"
#include "assembly/PartAnimator.h"
#include "assembly/PartMotion.h"
#include "body/ReferenceBody.h"
#include "common/Tags.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

void AttachObject::Start() {
  dragObject = gameObject().GetComponent<DragObject>();
  startPosition = transform().position();
  startRotation = transform().eulerAngles();
  isMouseDown = false;
}

void AttachObject::OnPointerDown() {
  if (!gameObject().activeInHierarchy()) return;
  if (dragObject) dragObject->canMove = true;
  isMouseDown = true;
}

void AttachObject::Update() {
  const Input& input = engine().Get<Input>();
  // The release comes before the isMoving test, so a part that is held still can be dropped too.
  // It uses the target found in an earlier frame, and isMouseDown keeps releases from counting
  // before this part was ever pressed.
  if (input.GetPointerUp() && isMouseDown) SetLegToCharacter();
  if (!dragObject || !dragObject->isMoving) return;
  Camera* camera = Camera::main(engine());
  if (!camera) return;

  const Vector3 pointer = input.pointerScreenPoint();
  Transform* slot = SlotBehindPart(*camera);
  if (!slot) {
    // Following the pointer while no slot is near makes the tear-off distance start from zero at
    // the next snap.
    attachmentTimeMousePos = pointer;
    DeselectObject();
    return;
  }
  // With the limit at 150, a part snapped at x = 400 holds up to x = 550 and lets go at 551. The
  // stored position stays, so it cannot snap again until the pointer returns within range or the
  // part leaves the slots.
  if (Vector3::Distance(attachmentTimeMousePos, pointer) > minDistanceToDetachObject) {
    DeselectObject();
    return;
  }
  HighlightSlot(*slot);
  target = slot;
  // Without the flag, each frame over the slot would restart the flight and move the tear-off
  // reference along with the pointer.
  if (!flag) FlyOnto(*slot, pointer);
  newParent = slot->parent();
}

Transform* AttachObject::SlotBehindPart(const Camera& camera) {
  Ray sight = camera.ScreenPointToRay(camera.WorldToScreenPoint(transform().position()));
  RaycastHit hit;
  if (!engine().Get<Physics>().Raycast(sight.origin, sight.direction, hit, Physics::Unlimited, raycastLayer))
    return nullptr;
  return hit.transform.Get();
}

void AttachObject::HighlightSlot(Transform& slot) {
  ClearHighlight();
  highlight = slot.gameObject().GetComponent<HighlightObject>();
  if (highlight) highlight->Select();
}

void AttachObject::ClearHighlight() {
  if (!highlight) return;
  highlight->Deselect();
  highlight = nullptr;
}

void AttachObject::FlyOnto(Transform& slot, const Vector3& pointer) {
  PartMotion::MoveTo(*this, slot.position(), flyTime, flyEase);
  PartMotion::TurnTo(*this, slot.eulerAngles(), flyTime, flyEase);
  flag = true;
  if (dragObject) dragObject->canMove = false;
  attachmentTimeMousePos = pointer;
}

void AttachObject::DeselectObject() {
  ClearHighlight();
  target = nullptr;
  if (dragObject) dragObject->canMove = true;
  flag = false;
}

void AttachObject::SetLegToCharacter() {
  Transform* slot = target.Get();
  if (!slot) {
    if (resetToOriginalPosition) {
      PartMotion::ReturnToStart(*this, startPosition, startRotation);
      if (dragObject) dragObject->canMove = false;
    }
    return;
  }
  GameObject& part = gameObject();
  slot->gameObject().SetActive(false);
  if (part.CompareTag(Tags::Leg) || part.CompareTag(Tags::Arm)) {
    if (PartAnimator* limbAnimator = slot->gameObject().GetComponentInParent<PartAnimator>())
      limbAnimator->AddPart(transform());
  }
  if (part.CompareTag(Tags::Head)) {
    // The head slot shows one head: the new one replaces everything shown there, the earlier
    // head and the preview its press made alike, or that preview stays as a ghost over it.
    for (Transform* shown : slot->children()) engine().Destroy(shown->gameObject());
    transform().SetParent(slot, true);
    // The head is now a child of the slot, which was switched off above, and would stay hidden
    // with it.
    slot->gameObject().SetActive(true);
  } else {
    transform().SetParent(newParent.Get(), true);
  }
  if (dragObject) engine().Destroy(*dragObject);
  SetEnabled(false);
  if (CreateMonsterManager::instance) CreateMonsterManager::instance->AttachPart(transform(), part.tag);
  if (ReferenceBody::instance && joint && ReferenceBody::instance->ragdoll)
    ReferenceBody::instance->ragdoll->JoinToBody(joint.Get());
  OnPartAttached.Invoke();
}

}  // namespace chimera
