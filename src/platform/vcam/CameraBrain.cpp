#include "platform/vcam/CameraBrain.h"

#include "platform/core/Easing.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraRegistry.h"

namespace chimera {

void CameraBrain::OnEnable() { CameraRegistry::Of(engine()).Add(*this); }

void CameraBrain::Show(VirtualCamera* chosen, float deltaTime) {
  if (chosen != active_.Get()) {
    active_ = chosen;
    // The blend starts from what was on screen, so a change in mid-blend does not jump.
    blending_ = chosen && hasShown_ && defaultBlend > 0;
    if (blending_) {
      from_ = shown_;
      blendElapsed_ = 0;
      blendDuration_ = defaultBlend;
    }
  }
  if (!chosen) return;
  CameraState state = chosen->state();
  if (blending_) {
    blendElapsed_ += deltaTime;
    if (blendElapsed_ >= blendDuration_)
      blending_ = false;
    else
      state = CameraState::Lerp(from_, state, Evaluate(Ease::InOutQuad, blendElapsed_ / blendDuration_));
  }
  transform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* camera = gameObject().GetComponent<Camera>()) camera->fieldOfView = state.fieldOfView;
  shown_ = state;
  hasShown_ = true;
}

}  // namespace chimera
