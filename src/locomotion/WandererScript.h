#pragma once
// Walks the multi-leg walker on the same object from one random goal to the next, all within
// 30 units of the point X = 500, Z = 500 of the world.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MultiLegWalkerCode;

class WandererScript : public Component {
 public:
  /// The walker on this object, looked up before the first frame.
  Ref<MultiLegWalkerCode> walkerScript;
  /// The current goal (world).
  Vector3 destination;
  /// From the body to the goal.
  Vector3 direction;

  /// Picks a new goal around (500, 500), at the body's current height.
  void UpdateDestination();

  /// Finds the walker and picks the first goal.
  void Start() override;
  /// Walks toward the goal, picking another within 5 units of it.
  void Update() override;
};

}  // namespace chimera
