// The manager's side of the limb count changes: it keeps the list of limbs on the body, removes
// the old ones from the ragdoll and the scene, and announces each step.

#include "assembly/CreateMonsterManager.h"
#include "body/ReferenceBody.h"
#include "platform/core/Engine.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

namespace {

void TakeOutOfRagdoll(Transform& limb) {
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (body && body->ragdoll) body->ragdoll->RemoveFromBody(&limb.gameObject());
}

}  // namespace

void CreateMonsterManager::StepUp(bool legsKind) {
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (body) {
    int current = legsKind ? body->legIndex : body->handIndex;
    size_t sets = (legsKind ? body->m_Legs : body->m_Hands).size();
    if (current + 1 >= static_cast<int>(sets)) return;
  }
  std::vector<Ref<Transform>>& limbs = legsKind ? legs : hands;
  // The limbs of set 0 include the assembled ones that later steps clone: those are only hidden.
  bool firstSet = !body || (legsKind ? body->legIndex : body->handIndex) == 0;
  for (Ref<Transform>& limb : limbs) {
    if (!limb) continue;
    if (body) TakeOutOfRagdoll(*limb);
    if (firstSet)
      limb->gameObject().SetActive(false);
    else
      engine().Destroy(limb->gameObject());
  }
  limbs.clear();
  if (body) {
    if (legsKind)
      body->ChangeLegCount(+1);
    else
      body->ChangeHandCount(+1);
  }
  (legsKind ? OnLegsEvolved : OnHandsEvolved).Invoke(this);
}

void CreateMonsterManager::StepDown(bool legsKind) {
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (body && (legsKind ? body->legIndex : body->handIndex) < 1) return;
  std::vector<Ref<Transform>>& limbs = legsKind ? legs : hands;
  std::vector<Ref<Transform>> old = std::move(limbs);
  limbs.clear();
  if (body) {
    if (legsKind)
      body->ChangeLegCount(-1);
    else
      body->ChangeHandCount(-1);
  }
  for (Ref<Transform>& limb : old) {
    if (!limb) continue;
    if (body) TakeOutOfRagdoll(*limb);
    engine().Destroy(limb->gameObject());
  }
  (legsKind ? OnLegsEvolved : OnHandsEvolved).Invoke(this);
}

void CreateMonsterManager::AddMoreLegs() { StepUp(true); }

void CreateMonsterManager::ReduceLegs() { StepDown(true); }

void CreateMonsterManager::AddMoreHands() { StepUp(false); }

void CreateMonsterManager::ReduceHands() { StepDown(false); }

}  // namespace chimera
