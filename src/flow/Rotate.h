#pragma once
// A constant spin about the object's own axes (pick-ups, the playground's turntable).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class Rotate : public Component {
 public:
  /// Degrees per second about the object's own x, y and z axes; set in the editor.
  Vector3 rotation;

  /// Turns by rotation times the frame time.
  void Update() override;
};

}  // namespace chimera
