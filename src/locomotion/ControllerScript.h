#pragma once
// Steers the multi-leg walker on the same object with the "Horizontal" and "Vertical" axes
// (arrow keys or W, A, S, D).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class MultiLegWalkerCode;

class ControllerScript : public Component {
 public:
  /// The walker on this object, looked up before the first frame.
  Ref<MultiLegWalkerCode> walkerScript;
  /// The last direction the keys gave (world x from "Horizontal", z from "Vertical").
  Vector3 direction;

  /// Finds the walker.
  void Start() override;
  /// Walks and faces where the keys point; with no key held the walker steps in place, still facing the same way.
  void Update() override;
};

}  // namespace chimera
