#include "platform/vcam/CameraBrain.h"

#include <cmath>

#include "platform/core/Easing.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraRegistry.h"
#include "platform/vcam/MixingCamera.h"

namespace chimera {

namespace {
/// What a camera films: what it looks at, else what it follows, else nothing. A mixing camera
/// films what its weightiest live child camera films (the first live one before it has weights).
const Transform* Subject(const VirtualCamera& camera) {
  if (const auto* mixer = dynamic_cast<const MixingCamera*>(&camera)) {
    const VirtualCamera* chosen = nullptr;
    float heaviest = -1;
    for (int i = 0; i < mixer->ChildCameraCount(); ++i) {
      const VirtualCamera* child = mixer->ChildCamera(i);
      if (!child || !child->isActiveAndEnabled() || !(mixer->GetWeight(i) > heaviest)) continue;
      chosen = child;
      heaviest = mixer->GetWeight(i);
    }
    return chosen ? Subject(*chosen) : nullptr;
  }
  if (const Transform* watched = camera.lookAt.Get()) return watched;
  return camera.follow.Get();
}
}  // namespace

void CameraBrain::OnEnable() { CameraRegistry::Of(engine()).Add(*this); }

void CameraBrain::Shake(float strength) {
  if (!std::isfinite(strength) || strength <= 0) return;
  const float left = shakeAge_ < shakeTime ? shakeStrength_ * (1 - shakeAge_ / shakeTime) : 0;
  if (strength < left) return;
  shakeStrength_ = strength;
  shakeAge_ = 0;
}

void CameraBrain::Push(float strength) {
  if (!std::isfinite(strength) || strength <= 0) return;
  if (pushAge_ < pushTime && strength < pushStrength_) return;
  pushStrength_ = strength;
  pushAge_ = 0;
}

void CameraBrain::Show(VirtualCamera* chosen, float deltaTime) {
  if (chosen != active_.Get()) {
    active_ = chosen;
    // The blend starts from what was on screen, so a change in mid-blend does not jump.
    blending_ = chosen && hasShown_ && defaultBlend > 0;
    if (blending_) {
      from_ = shown_;
      blendElapsed_ = 0;
      blendDuration_ = defaultBlend;
      if (const Transform* subject = Subject(*chosen)) subjectAtStart_ = subject->position();
    }
  }
  if (!chosen) return;
  CameraState state = chosen->state();
  if (blending_) {
    blendElapsed_ += deltaTime;
    if (blendElapsed_ >= blendDuration_)
      blending_ = false;
    else {
      const float t = Evaluate(Ease::InOutQuad, blendElapsed_ / blendDuration_);
      // A camera that watches or follows a subject is reached around that subject: the straight
      // way from a view of its front to a view of its back runs through it.
      // The view it leaves keeps its place relative to a subject that moves meanwhile (a creature
      // that starts to run), so the swing never closes in on it.
      if (const Transform* subject = Subject(*chosen)) {
        CameraState from = from_;
        from.position = from.position + (subject->position() - subjectAtStart_);
        state = CameraState::LerpAround(from, state, t, subject->position());
      } else {
        state = CameraState::Lerp(from_, state, t);
      }
    }
  }
  sway_ = Vector3::Zero();
  if (shakeAge_ < shakeTime && shakeTime > 0) {
    // Incommensurate frequencies, so the sway never settles into a visible loop.
    const float fade = shakeStrength_ * (1 - shakeAge_ / shakeTime) * chosen->shakeGain;
    sway_ = Vector3(std::sin(shakeAge_ * 67.0f), std::sin(shakeAge_ * 83.0f + 1.3f), 0) * fade;
    shakeAge_ += deltaTime;
  }
  if (pushStrength_ > 0 && pushAge_ < pushTime) {
    // In over the first fifth, back over the rest.
    const float t = pushAge_ / pushTime;
    const float amount =
        t < 0.2f ? Evaluate(Ease::OutQuad, t / 0.2f) : 1 - Evaluate(Ease::InOutQuad, (t - 0.2f) / 0.8f);
    sway_ = sway_ + Vector3::Forward() * (pushStrength_ * amount);
    state.fieldOfView *= 1 - 0.1f * amount;
    pushAge_ += deltaTime;
    if (pushAge_ >= pushTime) pushStrength_ = 0;
  }
  transform().SetPositionAndRotation(state.position + state.rotation * sway_, state.rotation);
  if (Camera* camera = gameObject().GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
  shown_ = state;
  hasShown_ = true;
}

}  // namespace chimera
