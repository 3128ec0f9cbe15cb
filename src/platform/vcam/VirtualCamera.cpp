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
    Vector3 toTarget = watched->position() - state.position;
    if (toTarget.SqrMagnitude() > Mathf::Epsilon * Mathf::Epsilon) state.rotation = Quaternion::LookRotation(toTarget);
  }
  if (followed || watched) transform().SetPositionAndRotation(state.position, state.rotation);
  return state;
}

}  // namespace chimera
