/*
 * Forwards a pulse length in seconds to the haptics service, found anew per call.
 */
#include "flow/HapticCue.h"

#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

namespace chimera {

void HapticCue::Pulse(float seconds) {
  if (Haptics* haptics = engine().FindService<Haptics>()) haptics->Pulse(seconds);
}

}  // namespace chimera
