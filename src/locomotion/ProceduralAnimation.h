#pragma once
// A light foot stepper, apart from the multi-leg walker: each foot target stays on the ground
// below its probe point and, once the ground there has drifted farther than a step, moves to
// it along a half-sine arc. Whatever limb follows the targets is set up in the scene.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"

namespace chimera {

/// One foot.
struct TargetData {
  /// The node that is moved: the foot target; set in the editor.
  Ref<Transform> target;
  /// The probe point, usually carried by the body, from which the ground is sought straight down; set in the editor.
  Ref<Transform> raycastPoint;
  /// The ground point the foot steps to or stands on (world); stored in the scene.
  Vector3 newPosition;
  /// Where the current step started (world); stored in the scene.
  Vector3 oldPosition;
  /// Step progress: below 1 while stepping, 1 or more when planted.
  float lerp = 0;
  /// World units the ground point may drift from newPosition before the foot steps; set in the editor.
  float stepDistance = 0;
};

class ProceduralAnimation : public Component {
 public:
  /// Probes reach this far down, in world units.
  static constexpr float kProbeLength = 10;

  /// The feet, in order; set in the editor.
  std::vector<TargetData> targetDatas;
  /// The layers of the ground; set in the editor.
  LayerMask layers;
  /// World units a foot lifts at the middle of a step; set in the editor.
  float stepHeight = 0;
  /// Step progress per second; set in the editor.
  float speed = 0;

  /// Probes the ground under every foot and moves the stepping ones.
  void Update() override;
};

}  // namespace chimera
