#pragma once
// The final punch meter: for a fixed time the player taps to fill it while the charge leaks away
// without taps; the charge then becomes the strength of the final punch.

#include "platform/core/Component.h"

namespace chimera {

class Slider;

/// The charge of the final punch, on the final punch panel.
class FinalPunchSlider : public Component {
 public:
  /// The charge meter, ranging from 0 to 1; set in the editor.
  Ref<Slider> slider;
  /// How long the charging lasts, in seconds; set in the editor.
  float tapChargeTime = 0;
  /// The charge lost at each sample without a tap; set in the editor.
  float reductionRateMul = 0;
  /// The sampling interval, in seconds (0: every frame); set in the editor.
  float tapTimeDelay = 0;
  /// The charge gained at a sample for each tap released since the one before; set in the editor.
  float tapDelataVal = 0;

  /// Starts the charging, the first time the panel is shown.
  void Start() override;
  /// Hides the final punch panel; called by name a second after the charging ends.
  void HidePanel();
  /// The charging routine; it ends by handing the charge to the level manager.
  Routine TapToCharge();
};

}  // namespace chimera
