#pragma once

#include "platform/core/Component.h"

namespace chimera {

/// The tap fight on the creature: switched on when the fight starts; every tap hurts the
/// villain, and the creature's attack animation stops when the taps pause.
class FinalFightManager : public Component {
 public:
  /// Seconds without a tap after which the creature's attack animation stops; scene data.
  float tapMininumDelay = 0;
  /// Tap damage at an evolution percentage of 100; scene data.
  float maxDamage = 0;
  /// Tap damage at an evolution percentage of 0; scene data.
  float minDamage = 0;
  /// The attack animation stands stopped for lack of taps.
  bool flag = false;
  /// Seconds since the last counted tap; grows only while enabled.
  float timer = 0;

  void Start() override;
  /// The tap step.
  void Update() override;
};

}  // namespace chimera
