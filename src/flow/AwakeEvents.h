#pragma once
// Runs an event list once, when its object is created: set-up that must happen before any
// component starts, such as registering a walker's legs with its LegAttacher.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace chimera {

class AwakeEvents : public Component {
 public:
  /// The calls to make when the object is created; set in the editor.
  EventList onAwake;

  /// Runs onAwake.
  void Awake() override { onAwake.Invoke(); }
};

}  // namespace chimera
