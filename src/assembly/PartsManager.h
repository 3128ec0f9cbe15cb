#pragma once
// The part shelf: shows the candidates of the running phase and relays the torso choice.

#include "common/CallbackEvent.h"
#include "common/CreateMonsterPhase.h"
#include "common/PartData.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

/// The parents of each kind of candidate; switching one shows or hides its candidates.
struct BodyData {
  Ref<Transform> body;
  Ref<Transform> legs;
  Ref<Transform> hands;
  Ref<Transform> head;
  Ref<Transform> otherParts;
};

class PartsManager : public Component {
 public:
  /// Raised with the chosen torso.
  CallbackEvent OnBodySelected;
  BodyData bodyData;
  static inline Ref<PartsManager> instance;

  void Awake() override { instance = this; }
  void SelectBody(BodyPart* temp);
  /// Shows the candidates of the phase's kind and hides the others.
  void ActivateParts(CreateMonsterPhase phase);
};

}  // namespace chimera
