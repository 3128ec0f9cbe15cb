#include "fight/FinalPunchSlider.h"

#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"

namespace chimera {

void FinalPunchSlider::Start() { StartRoutine(TapToCharge()); }

void FinalPunchSlider::HidePanel() {
  if (UIManager::instance) UIManager::instance->ShowFinalPunch();
}

Routine FinalPunchSlider::TapToCharge() {
  co_await WaitFrame{};
  float localTime = 0;
  float val = 0;
  float tempTime = 0;
  // Releases since the last sample. A person's taps fall where they will, not on the sampling
  // frames, so every one of them counts at the next sample; and the sampling clock keeps the time
  // by which a sample came late, so that the samples come as often at 30 frames a second as at 60.
  int taps = 0;
  while (localTime < tapChargeTime) {
    co_await WaitFrame{};
    const float dt = engine().time().deltaTime;
    localTime += dt;
    tempTime += dt;
    if (engine().Get<Input>().GetPointerUp()) ++taps;
    while (tempTime > tapTimeDelay) {
      // With no interval every frame is one sample; a long frame otherwise holds several.
      tempTime = tapTimeDelay > 0 ? tempTime - tapTimeDelay : 0;
      val += taps > 0 ? tapDelataVal * static_cast<float>(taps) : -reductionRateMul;
      taps = 0;
      val = Mathf::Clamp(val, 0.0f, 1.0f);
    }
    if (slider) slider->SetValue(slider->value() + (val - slider->value()) * 0.9f);
  }
  Invoke("HidePanel", 1.0f);
  if (LevelManager::instance) LevelManager::instance->SliderStopped(val);
}

}  // namespace chimera
