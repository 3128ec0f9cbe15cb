#pragma once
// Blends the first two child cameras of a mixing camera by a size: the first has the whole
// weight at minSize and below, the second at maxSize and above, linearly in between.

#include "platform/core/Component.h"

namespace chimera {

class MixingCamera;

class CameraMixerSizeBased : public Component {
 public:
  /// The size at which the first child camera has the whole weight; set in the editor.
  float minSize = 1;
  /// The size at which the second child camera has the whole weight; above minSize; set in the editor.
  float maxSize = 2;
  /// Take the size from m_object's local scale every frame; set in the editor.
  bool useObjectReference = false;
  /// The node whose local scale along x is the size (the growing creature); set in the editor.
  Ref<Transform> m_object;
  /// The size, kept within minSize to maxSize; set in the editor, written every frame.
  float m_size = 1;
  /// The mixing camera whose child cameras 0 and 1 are weighted; none: nothing happens.
  Ref<MixingCamera> miximgCamera;

  /// The weight of the second camera for a size, clamped to the bounds. A range that is not
  /// open (maxSize not above minSize) shows the first camera alone rather than dividing by zero.
  float BlendFor(float size) const;
  /// Clamps a size to minSize first, then maxSize.
  float ClampSize(float size) const;

  /// Weights the two child cameras by the size.
  void Update() override;
  /// Keeps the edited size within the bounds (run when content is baked).
  void OnValidate() override;

 private:
  bool warned_ = false;
};

}  // namespace chimera
