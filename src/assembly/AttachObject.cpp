/*
 * While a part is dragged, a ray through its centre picks the slot it snaps to; on release, a
 * screen-space search over the previews steps in if the ray found none. Update drives both routes,
 * and both leave their result in target and newParent. SetLegToCharacter reads these to attach the
 * part, so they must be set before it runs. Control of the part's movement is shared with the drag
 * component through canMove, which is cleared whenever a flight or a return home moves the part
 * instead.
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
#include "platform/render/DrawnDisc.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

namespace {
/// The previews the press of this part put on the creature's free slots of its kind.
std::vector<GameObject*> PreviewsOf(const GameObject& part, const ReferenceBody& body) {
  std::vector<GameObject*> previews;
  if (part.CompareTag(Tags::Head)) {
    if (body.oldHead) previews.push_back(&body.oldHead->gameObject());
  } else if (part.CompareTag(Tags::Leg) || part.CompareTag(Tags::Arm)) {
    for (const Ref<GameObject>& preview : part.CompareTag(Tags::Leg) ? body.oldLegs : body.oldHands) {
      if (preview) previews.push_back(preview.Get());
    }
  }
  // SlotForDrop returns a preview's parent as the slot, so a preview without one is of no use, and
  // a hidden one must not catch a drop.
  std::erase_if(previews, [](const GameObject* preview) {
    return !preview->activeInHierarchy() || !preview->transform().parent();
  });
  return previews;
}
}  // namespace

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
  ownPress_ = true;
}

void AttachObject::Update() {
  const Input& input = engine().Get<Input>();
  // isMouseDown stays true after the first press, so releases of presses elsewhere come through
  // here too; ownPress_ keeps those from searching for a slot. A null camera skips the search, as
  // it also does when the drag has already chosen a target.
  if (input.GetPointerUp() && isMouseDown) {
    Camera* camera = ownPress_ && !target ? Camera::main(engine()) : nullptr;
    if (Transform* slot = camera ? SlotForDrop(*camera, input) : nullptr) {
      FlyOnto(*slot, input.pointerScreenPoint());
      target = slot;
      newParent = slot->parent();
    }
    ownPress_ = false;
    SetLegToCharacter();
  }
  if (!dragObject || !dragObject->isMoving) return;
  Camera* camera = Camera::main(engine());
  if (!camera) return;

  const Vector3 pointer = input.pointerScreenPoint();
  Transform* slot = SlotBehindPart(*camera);
  if (!slot) {
    // With no slot in sight the reference point follows the pointer, so tear-off travel is
    // measured from about where the slot came into sight.
    attachmentTimeMousePos = pointer;
    DeselectObject();
    return;
  }
  // A snapped part no longer follows the pointer, so its slot stays behind it and pointer travel
  // has to free it. With the default of 150, a snap at x = 400 holds at x = 550 and lets go at x =
  // 551 on the same height. The reference point is kept, so the part does not snap straight back
  // while the pointer stays that far off.
  if (Vector3::Distance(attachmentTimeMousePos, pointer) > minDistanceToDetachObject) {
    DeselectObject();
    return;
  }
  HighlightSlot(*slot);
  target = slot;
  // Without the flag the flight would start afresh in every frame of the snap.
  if (!flag) FlyOnto(*slot, pointer);
  newParent = slot->parent();
}

Transform* AttachObject::SlotForDrop(const Camera& camera, const Input& input) const {
  const ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body) return nullptr;
  const Vector3 pointer = input.pointerScreenPoint();
  // The part may be drawn away from the finger, so its centre counts as a second drop point after
  // the pointer.
  std::vector<Vector2> dropPoints{{pointer.x, pointer.y}};
  if (std::optional<ScreenDisc> held = DrawnDisc(camera, gameObject())) dropPoints.push_back(held->centre);
  struct Shown {
    Transform* slot;
    ScreenDisc disc;
  };
  std::vector<Shown> own;
  for (GameObject* preview : PreviewsOf(gameObject(), *body)) {
    if (std::optional<ScreenDisc> disc = DrawnDisc(camera, *preview))
      own.push_back({preview->transform().parent(), *disc});
  }
  // Where previews overlap, list order decides, not distance: an earlier preview under the part's
  // centre wins over a later one under the finger.
  for (const Shown& shown : own) {
    for (const Vector2& point : dropPoints) {
      if (shown.disc.Holds(point)) return shown.slot;
    }
  }
  if (own.empty() || bodyLayer.value == 0) return nullptr;
  // Over the body, the part goes where it belongs: to its nearest preview, unless a slot of
  // another kind (an arm for a leg) lies nearer the drop.
  std::vector<ScreenDisc> others;
  auto addOthers = [&](const std::vector<Ref<Transform>>& slots) {
    for (const Ref<Transform>& slot : slots) {
      if (!slot || !slot->gameObject().activeInHierarchy()) continue;
      // This part's own slots can be in these lists too and must not compete with their own
      // previews.
      if (std::any_of(own.begin(), own.end(), [&](const Shown& s) { return s.slot == slot.Get(); })) continue;
      if (std::optional<ScreenDisc> disc = DrawnDisc(camera, slot->gameObject())) others.push_back(*disc);
    }
  };
  addOthers(body->legs);
  addOthers(body->hands);
  addOthers({body->head});
  Physics& physics = engine().Get<Physics>();
  for (const Vector2& point : dropPoints) {
    const Ray ray = camera.ScreenPointToRay({point.x, point.y, 0});
    RaycastHit hit;
    if (!physics.Raycast(ray.origin, ray.direction, hit, Physics::Unlimited, bodyLayer)) continue;
    auto nearer = [&](const Shown& a, const Shown& b) {
      return Vector2::Distance(a.disc.centre, point) < Vector2::Distance(b.disc.centre, point);
    };
    const Shown& nearest = *std::min_element(own.begin(), own.end(), nearer);
    const float distance = Vector2::Distance(nearest.disc.centre, point);
    // Each drop point is judged alone. If the nearest preview is 80 pixels away, another slot at
    // 60 rules this point out and the next is tried; one at exactly 80 does not, as the comparison
    // is strict.
    const bool otherNearer = std::any_of(others.begin(), others.end(), [&](const ScreenDisc& other) {
      return Vector2::Distance(other.centre, point) < distance;
    });
    if (!otherNearer) return nearest.slot;
  }
  return nullptr;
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
  // The drag ignores pointer moves while this is false, so it does not pull against the flight.
  if (dragObject) dragObject->canMove = false;
  attachmentTimeMousePos = pointer;
}

void AttachObject::DeselectObject() {
  ClearHighlight();
  // With no target, a release takes the return-home branch; newParent may stay stale because it is
  // read only when a target is set.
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
    // Must follow the loop above, which would otherwise destroy the new head along with the old
    // children.
    transform().SetParent(slot, true);
    // The head is now a child of the slot and would stay hidden with it; limbs hang on the slot's
    // parent, so their slot can stay off.
    slot->gameObject().SetActive(true);
  } else {
    transform().SetParent(newParent.Get(), true);
  }
  if (dragObject) engine().Destroy(*dragObject);
  // Stops Update, so later releases cannot attach the part a second time.
  SetEnabled(false);
  if (CreateMonsterManager::instance) CreateMonsterManager::instance->AttachPart(transform(), part.tag);
  if (ReferenceBody::instance && joint && ReferenceBody::instance->ragdoll)
    ReferenceBody::instance->ragdoll->JoinToBody(joint.Get());
  OnPartAttached.Invoke();
}

}  // namespace chimera
