#pragma once
// The phone's vibration: short pulses the game asks for where a blow or a break should be felt,
// felt where the device can vibrate and the player has not switched them off. Where it can, the
// service offers the player's switch "vibration" among the engine's switches (on at first; the
// switches' store keeps it from one run to the next), so that a menu shows it only there. Where
// nothing can vibrate (the desktop, headless runs, tests) a pulse is still counted, as a sound
// is, so that what the game asked to be felt can be checked.
//
// Typical use: the game's scene binds its hits and breaks to a cue that calls Pulse.

#include "platform/core/Engine.h"

namespace chimera {

class Haptics : public Service {
 public:
  /// The player's switch among the engine's switches; on: pulses are felt.
  static constexpr const char* kVibrationSwitch = "vibration";
  /// The longest pulse: a buzz, not an alarm.
  static constexpr float kMaxSeconds = 0.5f;

  /// Whether this device has a motor the game may run.
  static bool DeviceVibrates();

  /// vibrates tells whether pulses can be felt here (a test stands in for a phone with true);
  /// where they can, the switch is offered, and a state its store keeps applies at once.
  explicit Haptics(Engine& engine, bool vibrates = DeviceVibrates());
  /// Withdraws the switch.
  ~Haptics() override;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  /// Whether pulses can be felt here, and so whether the switch is offered.
  bool available() const { return vibrates_; }
  /// On unless switched off.
  bool enabled() const { return enabled_; }
  /// Switches pulses on or off for this run; switching off also stops one being felt. The
  /// player's switch calls this, and keeps the state.
  void SetEnabled(bool enabled);
  /// A pulse of that many seconds (at most kMaxSeconds), unless switched off; a length that is
  /// not positive asks for nothing.
  void Pulse(float seconds);
  /// How many pulses were asked for while switched on.
  int pulses() const { return pulses_; }

 private:
  Engine& engine_;
  bool vibrates_;
  bool enabled_ = true;
  int pulses_ = 0;
};

}  // namespace chimera
