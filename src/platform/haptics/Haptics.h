#pragma once
// The phone's vibration: short pulses the game asks for where a blow or a break should be felt,
// felt where the device can vibrate and the player has not switched them off. The switch is
// the stored setting "vibration" (1, the default, on; 0 off). Where nothing can vibrate (the
// desktop, headless runs, tests) a pulse is still counted, as a sound is, so that what the game
// asked to be felt can be checked.
//
// Typical use: the game's scene binds its hits and breaks to a cue that calls Pulse; a settings
// menu shows a switch for SetEnabled where available() says the device can vibrate.

#include "platform/core/Engine.h"

namespace chimera {

class Haptics : public Service {
 public:
  /// The longest pulse: a buzz, not an alarm.
  static constexpr float kMaxSeconds = 0.5f;

  explicit Haptics(Engine& engine);

  /// Whether this device can vibrate at all.
  bool available() const;
  /// The player's switch, as stored in the settings.
  bool enabled() const;
  /// Stores the switch at once; switching off also stops a pulse being felt.
  void SetEnabled(bool enabled);
  /// A pulse of that many seconds (clamped to at most kMaxSeconds), unless switched off; a
  /// length that is not positive asks for nothing.
  void Pulse(float seconds);
  /// How many pulses were asked for while switched on.
  int pulses() const { return pulses_; }

 private:
  Engine& engine_;
  int pulses_ = 0;
};

}  // namespace chimera
