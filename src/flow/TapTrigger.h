#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace chimera {

/// Makes a scene object tappable: a press on its collider released over it again runs onTap.
class TapTrigger : public Component {
 public:
  EventList onTap;

  void OnPointerDown() override { pressed_ = true; }
  void OnPointerUp() override;

 private:
  bool pressed_ = false;
};

}  // namespace chimera
