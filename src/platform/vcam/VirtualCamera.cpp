#include "platform/vcam/VirtualCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/vcam/CameraRegistry.h"
#include "platform/vcam/MixingCamera.h"

namespace chimera {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  t = Mathf::Clamp01(t);
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
          Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

CameraState CameraState::LerpAround(const CameraState& a, const CameraState& b, float t, const Vector3& pivot) {
  CameraState state = Lerp(a, b, t);
  t = Mathf::Clamp01(t);
  // Around the vertical through the pivot, the short way, at an interpolated distance and
  // height: the view circles the subject the way a camera operator walks around it.
  const Vector3 from = a.position - pivot, to = b.position - pivot;
  const float fromAngle = std::atan2(from.x, from.z), toAngle = std::atan2(to.x, to.z);
  float turn = toAngle - fromAngle;
  if (turn > Mathf::PI) turn -= 2 * Mathf::PI;
  if (turn < -Mathf::PI) turn += 2 * Mathf::PI;
  const float angle = fromAngle + turn * t;
  const float reach = Mathf::Lerp(std::hypot(from.x, from.z), std::hypot(to.x, to.z), t);
  state.position = pivot + Vector3{std::sin(angle) * reach, Mathf::Lerp(from.y, to.y, t), std::cos(angle) * reach};
  // The subject stays where the views frame it: the view's turn away from looking straight at the
  // subject is what is interpolated, so a swing around it never loses it off the screen.
  const Vector3 seenFromA = pivot - a.position, seenFromB = pivot - b.position, seen = pivot - state.position;
  constexpr float kTooClose = 1e-3f;
  if (seenFromA.Magnitude() > kTooClose && seenFromB.Magnitude() > kTooClose && seen.Magnitude() > kTooClose) {
    const Quaternion turnA = Quaternion::Inverse(Quaternion::LookRotation(seenFromA)) * a.rotation;
    const Quaternion turnB = Quaternion::Inverse(Quaternion::LookRotation(seenFromB)) * b.rotation;
    state.rotation = Quaternion::LookRotation(seen) * Quaternion::Slerp(turnA, turnB, t);
  }
  return state;
}

void VirtualCamera::Hold() {
  follow = nullptr;
  lookAt = nullptr;
}

void VirtualCamera::OnEnable() {
  // A camera that comes back jumps to its targets instead of drifting in from where it was.
  snap_ = true;
  CameraRegistry::Of(engine()).Activated(*this);
}

MixingCamera* VirtualCamera::mixer() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<MixingCamera>() : nullptr;
}

void VirtualCamera::UpdateState() {
  const Time& time = engine().time();
  if (updatedFrame_ == time.frameCount) return;
  // Stamped before Compute, so a call that comes back to this camera meanwhile returns instead of
  // recursing.
  updatedFrame_ = time.frameCount;
  state_ = Compute(time.deltaTime);
  snap_ = false;
}

CameraState VirtualCamera::OwnState() const { return {transform().position(), transform().rotation(), fieldOfView}; }

CameraState VirtualCamera::Compute(float deltaTime) {
  CameraState state = OwnState();
  Transform* followed = follow.Get();
  Transform* watched = lookAt.Get();
  if (followed) {
    Vector3 desired = followed->position() + followOffset;
    bool rigid = snap_ || !(damping > 0);
    state.position = rigid ? desired : Vector3::Lerp(state_.position, desired, 1 - std::exp(-deltaTime / damping));
  }
  if (watched) {
    Vector3 toTarget = watched->position() + lookAtOffset - state.position;
    if (toTarget.SqrMagnitude() > Mathf::Epsilon * Mathf::Epsilon) state.rotation = Quaternion::LookRotation(toTarget);
  }
  if (followed || watched) transform().SetPositionAndRotation(state.position, state.rotation);
  return state;
}

}  // namespace chimera
