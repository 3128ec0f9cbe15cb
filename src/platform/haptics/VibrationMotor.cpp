// A desktop computer has nothing to vibrate.
#include "platform/haptics/VibrationMotor.h"

namespace chimera::vibration_motor {

bool Present() { return false; }
void Run(int) {}

}  // namespace chimera::vibration_motor
