#include "assembly/PartsManager.h"

#include "platform/core/GameObject.h"

namespace chimera {

namespace {
void Show(Ref<Transform>& group, bool visible) {
  if (group) group->gameObject().SetActive(visible);
}
}  // namespace

void PartsManager::SelectBody(BodyPart* temp) { OnBodySelected.Invoke(temp); }

void PartsManager::ActivateParts(CreateMonsterPhase phase) {
  Show(bodyData.legs, false);
  Show(bodyData.head, false);
  Show(bodyData.hands, false);
  Show(bodyData.otherParts, false);
  switch (phase) {
    case CreateMonsterPhase::HEAD: Show(bodyData.head, true); break;
    case CreateMonsterPhase::LEG: Show(bodyData.legs, true); break;
    case CreateMonsterPhase::HAND: Show(bodyData.hands, true); break;
    case CreateMonsterPhase::OTHER_PARTS: Show(bodyData.otherParts, true); break;
    case CreateMonsterPhase::BODY: break;
  }
}

}  // namespace chimera
