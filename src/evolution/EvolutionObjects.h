#pragma once

#include "platform/core/Component.h"

namespace chimera {

/// A pick-up on the track: the running creature takes its points.
class EvolutionObjects : public Component {
 public:
  int numberAdded = 0;
  /// Cloned where the pick-up was taken, or none.
  Ref<GameObject> pickEffect;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace chimera
