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
  /// Parent of the torso candidates; no phase switches it. Scene data, as are the four below.
  Ref<Transform> body;
  /// Parent of the leg candidates.
  Ref<Transform> legs;
  /// Parent of the arm candidates.
  Ref<Transform> hands;
  /// Parent of the head candidates.
  Ref<Transform> head;
  /// Parent of the extra-part candidates.
  Ref<Transform> otherParts;
};

/// One per game scene.
class PartsManager : public Component {
 public:
  /// Raised with the chosen torso; bound in the scene.
  CallbackEvent OnBodySelected;
  /// The five groups of candidates; scene data.
  BodyData bodyData;
  /// The live shelf; set when it is created.
  static inline Ref<PartsManager> instance;

  /// Makes this the live shelf.
  void Awake() override { instance = this; }
  /// Relays the torso choice (from the candidate's chooser) to OnBodySelected.
  void SelectBody(BodyPart* temp);
  /// Shows the candidates of the phase's kind and hides the others.
  void ActivateParts(CreateMonsterPhase phase);
};

}  // namespace chimera
