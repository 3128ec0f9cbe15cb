#include "assembly/PartAnimator.h"

#include "assembly/CopyTrasform.h"
#include "assembly/CreateMonsterManager.h"
#include "platform/core/GameObject.h"

namespace chimera {

namespace {
void Drive(Ref<CopyTrasform>& copier, const Ref<Transform>& bone) {
  if (copier) copier->targets = {bone};
}
}  // namespace

void PartAnimator::AddPart(Transform& t) {
  // A limb model without its bones cannot follow the rig, but it still counts as the limb here.
  if (Part* p = t.gameObject().GetComponent<Part>()) {
    Drive(thigh, p->thigh);
    Drive(knee, p->knee);
    Drive(ankle, p->ankle);
  }
  if (!CreateMonsterManager::instance) return;
  CreateMonsterManager& manager = *CreateMonsterManager::instance;
  Ref<GameObject>* slot = nullptr;
  if (partName == CreateMonsterPhase::LEG)
    slot = isLeft ? &manager.leftLeg : &manager.rightLeg;
  else if (partName == CreateMonsterPhase::HAND)
    slot = isLeft ? &manager.leftHand : &manager.rightHand;
  if (slot && !*slot) *slot = &t.gameObject();
}

}  // namespace chimera
