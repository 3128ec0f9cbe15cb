#pragma once
// A control that runs its event list when a press that began on it is released over it.

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace chimera {

class Button : public Selectable {
 public:
  /// Runs on a release over the button after a press on it, while it is interactable.
  EventList onClick;

 protected:
  void PointerReleased(Vector2 screenPoint, bool over) override;
};

}  // namespace chimera
