#pragma once

#include "common/CallbackEvent.h"
#include "platform/core/Component.h"

namespace chimera {

/// A pick-up on the track: the running creature takes its points.
class EvolutionObjects : public Component {
 public:
  /// Points the creature gains by taking it; scene data.
  int numberAdded = 0;
  /// An effect template cloned where the pick-up was taken, or none; scene data.
  Ref<GameObject> pickEffect;
  /// Raised with the pick-up's object when the creature takes it; bound in the prefab.
  CallbackEvent OnPicked;

  /// A collider tagged "Player": clones the effect, raises OnPicked, adds the points to the EvolutionLogic on its node
  /// and removes the pick-up.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace chimera
