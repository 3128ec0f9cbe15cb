/*
 * Turns requested pulses into motor runs, counting them even where nothing vibrates, and ties the
 * player's switch to enabled_ for as long as the service lives.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/haptics/VibrationMotor.h"

namespace chimera {

bool Haptics::DeviceVibrates() { return vibration_motor::Present(); }

Haptics::Haptics(Engine& engine, bool vibrates) : engine_(engine), vibrates_(vibrates) {
  if (vibrates_)
    engine.switches().Add(
        kVibrationSwitch, [this] { return enabled_; }, [this](bool on) { SetEnabled(on); });
}

Haptics::~Haptics() {
  // The switch's callbacks hold this, so they must not outlive the service.
  if (vibrates_) engine_.switches().Remove(kVibrationSwitch);
}

void Haptics::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled_ && vibrates_) vibration_motor::Run(0);
}

void Haptics::Pulse(float seconds) {
  // Written as a negated comparison so that NaN is turned away too.
  if (!(seconds > 0) || !enabled_) return;
  ++pulses_;
  // Seconds become whole milliseconds after the cap: 0.02 gives 20, and 2 gives 500.
  if (vibrates_) vibration_motor::Run(static_cast<int>(std::lround(std::min(seconds, kMaxSeconds) * 1000.0f)));
}

}  // namespace chimera
