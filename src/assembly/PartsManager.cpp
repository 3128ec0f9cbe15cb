/*
 * Switches the candidate groups by hiding four of them and then showing the one that matches the
 * phase, and forwards a torso choice to the bound event.
 */
#include "assembly/PartsManager.h"

#include "common/Switch.h"

namespace chimera {

void PartsManager::SelectBody(BodyPart* temp) { OnBodySelected.Invoke(temp); }

void PartsManager::ActivateParts(CreateMonsterPhase phase) {
  // Hiding all four first means the group of an earlier phase cannot stay visible.
  SetActiveIfSet(bodyData.legs.Get(), false);
  SetActiveIfSet(bodyData.head.Get(), false);
  SetActiveIfSet(bodyData.hands.Get(), false);
  SetActiveIfSet(bodyData.otherParts.Get(), false);
  switch (phase) {
    case CreateMonsterPhase::HEAD:
      SetActiveIfSet(bodyData.head.Get(), true);
      break;
    case CreateMonsterPhase::LEG:
      SetActiveIfSet(bodyData.legs.Get(), true);
      break;
    case CreateMonsterPhase::HAND:
      SetActiveIfSet(bodyData.hands.Get(), true);
      break;
    case CreateMonsterPhase::OTHER_PARTS:
      SetActiveIfSet(bodyData.otherParts.Get(), true);
      break;
    case CreateMonsterPhase::BODY:
      break;
  }
}

}  // namespace chimera
