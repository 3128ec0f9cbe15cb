#include "assembly/DragObject.h"

#include "assembly/PartMotion.h"
#include "body/ReferenceBody.h"
#include "common/Tags.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace chimera {

namespace {
/// Squared distance in metres² below which two points count as the same (also the cross
/// product's squared length below which two directions count as parallel).
constexpr float kSamePointSqr = 9.9999994e-11f;
/// Fraction per second of the remaining way to the finger the part covers while it follows.
constexpr float kFollowRate = 10.0f;
/// Length in metres below which the part-to-creature offset has no direction.
constexpr float kMinDirectionLength = 1e-5f;
/// Seconds the part takes to turn to its side's angles (or to zero) when pressed.
constexpr float kTurnSeconds = 0.2f;
/// Metres the pointer ray reaches when looking for a surface to carry the part on.
constexpr float kPointerRayLength = 1000.0f;
}  // namespace

void DragObject::Start() {
  player = ReferenceBody::instance ? &ReferenceBody::instance->transform() : nullptr;
  targetPosition = transform().position();
}

void DragObject::Update() {
  Vector3 position = transform().position();
  if (Vector3::SqrDistance(position, targetPosition) < kSamePointSqr || !canMove) return;
  float t = Mathf::Clamp01(engine().time().deltaTime * kFollowRate);
  transform().SetPosition(position + (targetPosition - position) * t);
}

void DragObject::UpdateZ() {
  if (Camera* camera = Camera::main(engine())) zCoord = camera->WorldToScreenPoint(transform().position()).z;
}

float DragObject::CheckDirection(Vector3 point, Vector3 target, Vector3 forward) const {
  Vector3 d = target - point;
  float length = d.Magnitude();
  d = length > kMinDirectionLength ? d / length : Vector3::Zero();
  Vector3 c = Vector3::Cross(d, forward);
  if (c.SqrMagnitude() < kSamePointSqr) return 0.0f;
  return c.y > 0 ? 1.0f : -1.0f;
}

float DragObject::Side() const {
  if (!player) return 0.0f;
  return CheckDirection(player->position(), transform().position(), player->forward());
}

Vector3 DragObject::GetMousePosition() {
  Vector3 screen = engine().Get<Input>().pointerScreenPoint();
  Camera* camera = Camera::main(engine());
  if (!camera) return transform().position();
  Vector3 fallback = camera->ScreenToWorldPoint({screen.x, screen.y, zCoord});
  ray = camera->ScreenPointToRay(screen);
  if (engine().Get<Physics>().Raycast(ray.origin, ray.direction, hitData, kPointerRayLength, layerMask))
    return hitData.point;
  return fallback;
}

Vector3 DragObject::HeldScreenPoint() const {
  const Vector3 pointer = engine().Get<Input>().pointerScreenPoint();
  const Camera* camera = Camera::main(engine());
  if (!camera) return pointer;
  const Vector3 held =
      camera->WorldToScreenPoint(camera->ScreenToWorldPoint({pointer.x, pointer.y, zCoord}) + dragOffset);
  return {held.x, held.y, 0};
}

void DragObject::OnPointerDown() {
  UpdateZ();
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (body) {
    GameObject& self = gameObject();
    if (self.CompareTag(Tags::Arm)) body->ChangeHands(&self);
    if (self.CompareTag(Tags::Leg)) body->ChangeLegs(&self);
    if (self.CompareTag(Tags::Head)) body->ChangeHead(&self);
  }
  if (body && checkLeftOrRight && player) {
    float side = Side();
    Vector3 angles = side > 0 ? Quaternion::Euler(rightAngle).EulerAngles()
                              : (side < 0 ? Quaternion::Euler(leftAngle).EulerAngles() : Vector3::Zero());
    PartMotion::TurnTo(*this, angles, kTurnSeconds);
  } else if (setRotToZero) {
    PartMotion::TurnTo(*this, Vector3::Zero(), kTurnSeconds);
  }
}

void DragObject::OnPointerDrag() {
  if (!canMove) return;
  targetPosition = GetMousePosition() + dragOffset;
  if (!isMoving) OnPartPicked.Invoke(this);
  isMoving = true;
  if (ReferenceBody::instance && checkLeftOrRight && player) {
    float side = Side();
    if (side > 0)
      transform().SetRotation(Quaternion::Euler(rightAngle));
    else if (side < 0)
      transform().SetRotation(Quaternion::Euler(leftAngle));
  }
}

void DragObject::OnPointerUp() { isMoving = false; }

}  // namespace chimera
