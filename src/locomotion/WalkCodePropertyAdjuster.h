#pragma once
// Keeps the walker's stance and stride in proportion to the body's size.

#include "platform/core/Component.h"

namespace chimera {

class MultiLegWalkerCode;

class WalkCodePropertyAdjuster : public Component {
 public:
  /// The walker on this object, looked up at start.
  Ref<MultiLegWalkerCode> walkerCode;
  /// Added to the body's X scale before it multiplies the stance; set in the editor.
  float stanceFac = 0;
  /// Added to the body's X scale before it multiplies the stride; set in the editor.
  float gaintLenFac = 0;
  /// The walker's stance when the adjuster started.
  float realStance = 0;
  /// The walker's stride when the adjuster started.
  float realGiantLength = 0;

  /// Finds the walker and captures its stance and stride.
  void Start() override;
  /// Scales both by the body's world X scale.
  void Update() override;
};

}  // namespace chimera
