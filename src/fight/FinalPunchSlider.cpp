/*
 * Runs a timed charge as a coroutine, samples taps at intervals and passes the final value to the
 * level manager.
 */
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
  while (localTime < tapChargeTime) {
    co_await WaitFrame{};
    const float dt = engine().time().deltaTime;
    localTime += dt;
    tempTime += dt;
    // A tap counts on its release, and only when the release falls on a sampling frame.
    if (tempTime > tapTimeDelay) {
      // Reset to zero, so any overshoot is dropped. With a gain of 0.2 and a loss of 0.05, a tap
      // then a miss gives 0.15.
      tempTime = 0;
      val += engine().Get<Input>().GetPointerUp() ? tapDelataVal : -reductionRateMul;
    }
    val = Mathf::Clamp(val, 0.0f, 1.0f);
    // Closes nine tenths of the gap per frame: from 0 towards 0.5 it shows 0.45, then 0.495.
    if (slider) slider->SetValue(slider->value() + (val - slider->value()) * 0.9f);
  }
  Invoke("HidePanel", 1.0f);
  // Passes val, not the slider's lagging value.
  if (LevelManager::instance) LevelManager::instance->SliderStopped(val);
}

}  // namespace chimera
