#pragma once
// What the autoplay watches in the running scene, gathered once each time a scene loads rather
// than searched for after every frame: the walker the keys drive (in the playground), the track's
// paired gates and the overlay's buttons. None of them is made while a scene runs.

#include <vector>

#include "platform/core/Engine.h"

namespace chimera {

class Button;
class Gate;
class MultiLegWalkerCode;

class SceneWatch {
 public:
  /// Gathers again when a scene has been loaded since the last look; cheap otherwise.
  void Refresh(Engine& engine);
  /// The walker the scene's ControllerScript drives, or null in a scene without one.
  MultiLegWalkerCode* walker() const;
  /// Every gate that stands in a pair, hidden ones included (the levels not being played).
  const std::vector<Ref<Gate>>& pairedGates() const { return gates_; }
  /// Every button of the scene, hidden ones included.
  const std::vector<Ref<Button>>& buttons() const { return buttons_; }

 private:
  int sceneLoads_ = -1;
  Ref<MultiLegWalkerCode> walker_;
  std::vector<Ref<Gate>> gates_;
  std::vector<Ref<Button>> buttons_;
};

}  // namespace chimera
