#include "assembly/PlaceObject.h"

#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/HandAttacher.h"
#include "assembly/PartAnimator.h"
#include "assembly/PartMotion.h"
#include "assembly/VertexData.h"
#include "common/Tags.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace chimera {

namespace {
/// Radians a node's forward turns toward a wanted direction in one frame.
constexpr float kMaxTurnPerFrame = 1.0f;
/// Metres the pointer ray reaches when looking for the creature's body.
constexpr float kBodyRayLength = 100000.0f;
/// Seconds the part takes to turn back to its start angles when the pointer leaves the body.
constexpr float kTurnBackSeconds = 0.1f;

/// Turns a node's forward toward a direction by at most kMaxTurnPerFrame and looks along the result.
void FaceTowards(Transform& node, const Vector3& direction) {
  Vector3 turned = Vector3::RotateTowards(node.forward(), direction, kMaxTurnPerFrame, 0.0f);
  node.SetRotation(Quaternion::LookRotation(turned));
}
}  // namespace

void PlaceObject::Start() {
  dragObject = gameObject().GetComponent<DragObject>();
  startPosition = transform().position();
  startRotation = transform().eulerAngles();
}

void PlaceObject::OnPointerDown() {
  if (!gameObject().activeInHierarchy()) return;
  if (referenceObject) referenceObject->SetPositionAndRotation(transform().position(), transform().rotation());
  canMove = true;
}

void PlaceObject::Update() {
  if (childAlwaysFace && transform().childCount() > 0) FaceTowards(*transform().GetChild(0), direction);
  if (!canMove) return;
  const Input& input = engine().Get<Input>();
  if (input.GetPointer()) FollowPointer(input);
  if (input.GetPointerUp()) Release();
}

void PlaceObject::FollowPointer(const Input& input) {
  Camera* camera = Camera::main(engine());
  if (!camera) return;
  // The part is held above the finger; a finger on the body still finds it where the held
  // point is off it.
  const Vector3 pointer = input.pointerScreenPoint();
  auto onBody = [&](const Vector3& screen, RaycastHit& hit) {
    const Ray ray = camera->ScreenPointToRay(screen);
    return engine().Get<Physics>().Raycast(ray.origin, ray.direction, hit, kBodyRayLength, monsterLayer);
  };
  RaycastHit hit;
  if (!(dragObject && onBody(dragObject->HeldScreenPoint(), hit)) && !onBody(pointer, hit)) {
    LeaveBody();
    return;
  }
  vertexData = hit.transform ? hit.transform->gameObject().GetComponentInParent<VertexData>() : nullptr;
  if (vertexData) SitOnSurface(hit);
}

void PlaceObject::SitOnSurface(const RaycastHit& hit) {
  transform().SetPosition(hit.point);
  FaceTowards(transform(), hit.normal);
  // The surface carries the part now; the drag resumes at the depth the part has here.
  if (!dragObject) return;
  dragObject->canMove = false;
  dragObject->UpdateZ();
}

void PlaceObject::LeaveBody() {
  vertexData = nullptr;
  if (dragObject) dragObject->canMove = true;
  PartMotion::TurnTo(*this, startRotation, kTurnBackSeconds);
}

void PlaceObject::Release() {
  if (vertexData) {
    SetEnabled(false);
    SetChild();
    return;
  }
  // A part let go away from the body stops reacting until it is pressed again, so that a later
  // press elsewhere cannot snap it onto the body.
  canMove = false;
  if (!resetToOriginalPosition) return;
  vertexData = nullptr;
  if (dragObject) dragObject->canMove = false;
  PartMotion::ReturnToStart(*this, startPosition, startRotation);
}

void PlaceObject::SetChild() {
  VertexData& body = *vertexData;
  body.SetAsChild(transform());
  GameObject& part = gameObject();
  if (part.CompareTag(Tags::Leg)) {
    if (PartAnimator* limbAnimator = body.gameObject().GetComponent<PartAnimator>()) limbAnimator->AddPart(transform());
  } else if (ArmAnimater* arm = part.GetComponent<ArmAnimater>()) {
    // Any arm model follows the rig arms, whatever its tag: a surface limb such as a tentacle is
    // not one of the creature's arms, which arm gates take away.
    HandAttacher* attacher = body.gameObject().GetComponent<HandAttacher>();
    if (attacher && arm->arm && arm->foreArm && arm->hand) attacher->AddHand(*arm->arm, *arm->foreArm, *arm->hand);
  }
  if (dragObject) engine().Destroy(*dragObject);
  if (referenceObject) referenceObject->gameObject().SetActive(false);
  if (CreateMonsterManager::instance) CreateMonsterManager::instance->AttachPart(transform(), part.tag);
}

}  // namespace chimera
