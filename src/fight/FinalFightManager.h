#pragma once

#include "platform/core/Component.h"

namespace chimera {

/// The tap fight on the creature: switched on when the fight starts; its tuning sets the tap damage.
class FinalFightManager : public Component {
 public:
  /// After this long without a tap the creature's attack animation stops.
  float tapMininumDelay = 0;
  /// Tap damage at an evolution percentage of 100.
  float maxDamage = 0;
  /// Tap damage at an evolution percentage of 0.
  float minDamage = 0;
  bool flag = false;
  float timer = 0;
};

}  // namespace chimera
