#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace chimera {

/// Makes a scene object tappable: a press on its collider released over it again runs onTap.
class TapTrigger : public Component {
 public:
  /// Runs on every tap; bound in the scene.
  EventList onTap;

  /// Remembers the press.
  void OnPointerDown() override { pressed_ = true; }
  /// Taps if the pointer is still over the object's colliders when it lifts.
  void OnPointerUp() override;

 private:
  bool pressed_ = false;
};

}  // namespace chimera
