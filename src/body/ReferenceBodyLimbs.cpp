// The creature's limb count changes: switching leg and arm sets, cloning the assembled limbs onto
// the new set, and hiding or showing the assembled limbs.

#include "assembly/AttachObject.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/PartAnimator.h"
#include "body/ReferenceBody.h"
#include "common/AnimationParameters.h"
#include "common/Switch.h"
#include "evolution/EvolutionLogic.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

namespace {

/// What a rig is doing, so that the set replacing it carries on.
struct RigState {
  bool move = false;
  bool attack = false;
  float speed = 0;
};

// A set without an Animator yields the defaults, so the set replacing it is told to stand still:
// no move, no attack, speed 0.
RigState ReadRig(GameObject& set) {
  RigState state;
  if (Animator* animator = set.GetComponent<Animator>()) {
    state.move = animator->GetBool(AnimationParameters::Move);
    state.attack = animator->GetBool(AnimationParameters::Attack);
    state.speed = animator->GetFloat(AnimationParameters::Speed);
  }
  return state;
}

void WriteRig(GameObject& set, const RigState& state) {
  if (Animator* animator = set.GetComponent<Animator>()) {
    animator->SetBool(AnimationParameters::Move, state.move);
    animator->SetBool(AnimationParameters::Attack, state.attack);
    animator->SetFloat(AnimationParameters::Speed, state.speed);
  }
}

}  // namespace

// Switches the current set off and the one num steps away on, then fills each PartAnimator of the
// new set with a clone of the assembled limb for its side. index is the caller's own field, taken
// by reference, so the step is kept; legsKind picks both the templates and the manager list that
// takes the clones.
void ReferenceBody::ChangeLimbCount(int num, std::vector<Ref<GameObject>>& sets, int& index, bool legsKind) {
  // The gate and the manager keep steps in range; a step from or to a set that does not exist
  // would read past the list, so it changes nothing instead.
  auto setAt = [&sets](int i) -> GameObject* {
    return i >= 0 && i < static_cast<int>(sets.size()) ? sets[static_cast<size_t>(i)].Get() : nullptr;
  };
  GameObject* leaving = setAt(index);
  GameObject* enteringSet = setAt(index + num);
  // Both sets are resolved before anything changes. With three sets and index 2, num 1 asks for
  // set 3, setAt gives null, and set 2 stays shown.
  if (!leaving || !enteringSet) return;
  // Copied by value while the set is still active, so the state outlasts the switch-off.
  RigState state = ReadRig(*leaving);
  leaving->SetActive(false);
  index += num;
  GameObject& entering = *enteringSet;
  entering.SetActive(true);
  WriteRig(entering, state);

  CreateMonsterManager* manager = CreateMonsterManager::instance.Get();
  for (PartAnimator* position : entering.GetComponentsInChildren<PartAnimator>()) {
    GameObject* limbTemplate = nullptr;
    if (manager) {
      if (legsKind)
        limbTemplate = (position->isLeft ? manager->leftLeg : manager->rightLeg).Get();
      else
        limbTemplate = (position->isLeft ? manager->leftHand : manager->rightHand).Get();
    }
    // Without an assembled limb of that side there is nothing to copy; the position stays empty.
    if (!limbTemplate) continue;
    GameObject& clone = engine().Instantiate(*limbTemplate, partParent.Get());
    // HideAllLegs or HideAllHands may have switched the template off, so the clone is switched on
    // explicitly.
    clone.SetActive(true);
    if (DragObject* drag = clone.GetComponent<DragObject>()) engine().Destroy(*drag);
    if (AttachObject* attach = clone.GetComponent<AttachObject>()) {
      // The joint is reached through the AttachObject, so the ragdoll gets it before that
      // component is destroyed.
      if (ragdoll && attach->joint) ragdoll->JoinToBody(attach->joint.Get());
      engine().Destroy(*attach);
    }
    position->AddPart(clone.transform());
    if (manager) (legsKind ? manager->legs : manager->hands).emplace_back(&clone.transform());
  }
  // The hierarchy has changed, so the stage effects are collected anew instead of waiting for the
  // next Evolve.
  if (evolutionLogic) evolutionLogic->GetAllData();
}

void ReferenceBody::ChangeLegCount(int num) {
  ChangeLimbCount(num, m_Legs, legIndex, true);
  // legIndex already holds the new step here; a refused step just sets the current height again.
  // yPosistions is sized apart from m_Legs, so it gets its own bounds check, and an index without
  // an entry leaves the height alone.
  if (objectHolder && legIndex >= 0 && legIndex < static_cast<int>(yPosistions.size())) {
    Vector3 local = objectHolder->localPosition();
    objectHolder->SetLocalPosition({local.x, yPosistions[static_cast<size_t>(legIndex)], local.z});
  }
}

void ReferenceBody::ChangeHandCount(int num) { ChangeLimbCount(num, m_Hands, handIndex, false); }

void ReferenceBody::ShowAllLegs() {
  if (CreateMonsterManager* manager = CreateMonsterManager::instance.Get()) {
    SetActiveIfSet(manager->leftLeg.Get(), true);
    SetActiveIfSet(manager->rightLeg.Get(), true);
  }
  OnShowLegs.Invoke(this);
  if (hasHands)
    OnShowLegs.Invoke(this);
  else
    OnCancelLimblessLeg.Invoke(this);
  hasLegs = true;
}

void ReferenceBody::HideAllLegs() {
  if (CreateMonsterManager* manager = CreateMonsterManager::instance.Get()) {
    SetActiveIfSet(manager->leftLeg.Get(), false);
    SetActiveIfSet(manager->rightLeg.Get(), false);
  }
  // hasHands tells losing the legs alone from losing the last limbs: OnHideLegs in the first case,
  // OnLimbless in the second.
  if (hasHands)
    OnHideLegs.Invoke(this);
  else
    OnLimbless.Invoke(this);
  // Updated after the event, so a handler that reads hasLegs still sees the earlier value.
  hasLegs = false;
}

void ReferenceBody::ShowAllHands() {
  if (CreateMonsterManager* manager = CreateMonsterManager::instance.Get()) {
    SetActiveIfSet(manager->leftHand.Get(), true);
    SetActiveIfSet(manager->rightHand.Get(), true);
  }
  // Arms coming back end the limbless state just when the legs are hidden; with legs present no
  // event is raised.
  if (!hasLegs) OnCancelLimblessHand.Invoke(this);
  hasHands = true;
}

void ReferenceBody::HideAllHands() {
  if (CreateMonsterManager* manager = CreateMonsterManager::instance.Get()) {
    SetActiveIfSet(manager->leftHand.Get(), false);
    SetActiveIfSet(manager->rightHand.Get(), false);
  }
  // With legs still present, hiding the arms raises nothing.
  if (!hasLegs) OnLimbless.Invoke(this);
  hasHands = false;
}

}  // namespace chimera
