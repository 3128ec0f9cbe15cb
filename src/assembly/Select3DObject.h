#pragma once

#include "common/PartData.h"
#include "platform/core/Component.h"

namespace chimera {

/// On each torso candidate: choosing it moves it onto the creature and starts the part phases.
class Select3DObject : public Component {
 public:
  /// The torso this candidate stands for; set by the part template's variant.
  Ref<BodyPart> part;

  /// Bound to the tap on the candidate.
  void SelectPart();
};

}  // namespace chimera
