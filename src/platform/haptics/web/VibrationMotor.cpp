// A phone's browser vibrates through navigator.vibrate, where it has it (Android's browsers do,
// Safari does not). The browser lets a page vibrate only once the player has touched it, which
// every pulse of the game follows.
#include "platform/haptics/VibrationMotor.h"

#include <emscripten/emscripten.h>

namespace chimera::vibration_motor {

namespace {
// The bodies are JavaScript.
// clang-format off
EM_JS(int, chimera_can_vibrate, (), {
  return typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, chimera_vibrate, (int milliseconds), {
  try {
    navigator.vibrate(milliseconds);
  } catch (e) {
  }
});
// clang-format on
}  // namespace

bool Present() { return chimera_can_vibrate() != 0; }
void Run(int milliseconds) { chimera_vibrate(milliseconds); }

}  // namespace chimera::vibration_motor
