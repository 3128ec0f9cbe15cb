#include "platform/haptics/Haptics.h"

#include <algorithm>
#include <cmath>

#include "platform/haptics/VibrationMotor.h"
#include "platform/settings/Settings.h"

namespace chimera {

namespace {
constexpr const char* kSwitchKey = "vibration";
}  // namespace

Haptics::Haptics(Engine& engine) : engine_(engine) {}

bool Haptics::available() const { return vibration_motor::Present(); }

bool Haptics::enabled() const {
  const Settings* settings = engine_.FindService<Settings>();
  return !settings || settings->GetInt(kSwitchKey, 1) != 0;
}

void Haptics::SetEnabled(bool enabled) {
  if (Settings* settings = engine_.FindService<Settings>()) {
    settings->SetInt(kSwitchKey, enabled ? 1 : 0);
    settings->Save();
  }
  if (!enabled) vibration_motor::Run(0);
}

void Haptics::Pulse(float seconds) {
  if (!(seconds > 0) || !enabled()) return;
  ++pulses_;
  vibration_motor::Run(static_cast<int>(std::lround(std::min(seconds, kMaxSeconds) * 1000.0f)));
}

}  // namespace chimera
