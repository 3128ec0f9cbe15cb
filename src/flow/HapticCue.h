#pragma once

#include "platform/core/Component.h"

namespace chimera {

/// Lets scene event lists and channels be felt on a phone: a blow taken, a wall broken, the
/// final punch.
class HapticCue : public Component {
 public:
  /// A vibration of that many seconds, where the device vibrates and the player has not switched
  /// it off; nothing without the haptics service. Bound in the scene with the length as the
  /// argument.
  void Pulse(float seconds);
};

}  // namespace chimera
