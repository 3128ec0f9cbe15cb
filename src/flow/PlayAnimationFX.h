#pragma once
// Relays the punch moment of a character's attack animation to the scene's effects.

#include "common/CallbackEvent.h"
#include "platform/core/Component.h"

namespace chimera {

class PlayAnimationFX : public Component {
 public:
  /// Handlers of the punch moment; they receive this component; set in the editor.
  CallbackEvent PunchEvent;

  /// Raises PunchEvent; an animation event of the attack clip calls it.
  void OnPunch() { PunchEvent.Invoke(this); }
};

}  // namespace chimera
