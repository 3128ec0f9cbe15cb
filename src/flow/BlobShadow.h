#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"

namespace chimera {

/// A soft round shadow (the look is the node's children) that lies flat on the ground straight
/// below its parent, and is gone when no ground of its layers lies within reach below it (a part
/// lifted off the table, or put on the creature, whose own shadow stands for it).
class BlobShadow : public Component {
 public:
  /// Layers of the ground the shadow may lie on; scene data.
  LayerMask groundLayer;
  /// Metres below its parent within which the ground must lie; scene data.
  float reach = 1;
  /// Metres above the ground the shadow floats, so that the ground never shows through it.
  float lift = 0.012f;

  /// Moves onto the ground under the parent after the parent has moved for the frame.
  void LateUpdate() override;

 private:
  void Show(bool shown);
};

}  // namespace chimera
