#pragma once
// The device's own vibration, one implementation per build: none on the desktop, the browser's
// navigator.vibrate in a page (web/VibrationMotor.cpp). Only Haptics uses it.

namespace chimera::vibration_motor {

/// Whether the device has a motor the program may use.
bool Present();
/// Runs the motor for that many milliseconds, replacing a pulse still running; 0 stops it.
void Run(int milliseconds);

}  // namespace chimera::vibration_motor
