/*
 * Ties the members of ReferenceBody to text names, so that they can be reached by name through the
 * reflection. Everything happens in one chained registration: the base type first, then the
 * fields, the methods and the inspector commands. The includes bring in the full definitions of
 * the classes that ReferenceBody.h only declares and that its references point to.
 */
#include "body/BodyTypes.h"

#include "assembly/VertexData.h"
#include "body/ReferenceBody.h"
#include "evolution/EvolutionLogic.h"
#include "fight/FinalFightManager.h"
#include "locomotion/InputManager.h"
#include "locomotion/MovementController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

// The compiler checks the member pointers but not the strings beside them. Renaming a member
// therefore breaks the build here, while a changed string still compiles and merely alters the
// name that lookups see. Keep odd spellings such as yPosistions unless whatever uses the name
// changes along with them.
void RegisterBodyTypes() {
  // Every non-static field is listed, runtime state such as legIndex and oldHands included, so a
  // new field needs its own entry to be visible. The lifecycle overrides, the static instance,
  // GetComponetRecussive and the SetBool, SetFloat and SetTrigger helpers are left out. A method
  // may appear twice: Run is registered both as the method "Run" and as the command "RUN".
  Reflect<ReferenceBody>("ReferenceBody")
      .Base<Component>()
      .Field<&ReferenceBody::evolutionLogic>("evolutionLogic")
      .Field<&ReferenceBody::hands>("hands")
      .Field<&ReferenceBody::legs>("legs")
      .Field<&ReferenceBody::head>("head")
      .Field<&ReferenceBody::oldHands>("oldHands")
      .Field<&ReferenceBody::oldLegs>("oldLegs")
      .Field<&ReferenceBody::oldHead>("oldHead")
      .Field<&ReferenceBody::mat>("mat")
      .Field<&ReferenceBody::m_Legs>("m_Legs")
      .Field<&ReferenceBody::m_Hands>("m_Hands")
      .Field<&ReferenceBody::legIndex>("legIndex")
      .Field<&ReferenceBody::handIndex>("handIndex")
      .Field<&ReferenceBody::animationHolder>("animationHolder")
      .Field<&ReferenceBody::animControllers>("animControllers")
      .Field<&ReferenceBody::partParent>("partParent")
      .Field<&ReferenceBody::vertexDatas>("vertexDatas")
      .Field<&ReferenceBody::movementController>("movementController")
      .Field<&ReferenceBody::inputManager>("inputManager")
      .Field<&ReferenceBody::hasHands>("hasHands")
      .Field<&ReferenceBody::hasLegs>("hasLegs")
      .Field<&ReferenceBody::OnHideLegs>("OnHideLegs")
      .Field<&ReferenceBody::OnShowLegs>("OnShowLegs")
      .Field<&ReferenceBody::OnLimbless>("OnLimbless")
      .Field<&ReferenceBody::OnCancelLimblessHand>("OnCancelLimblessHand")
      .Field<&ReferenceBody::OnCancelLimblessLeg>("OnCancelLimblessLeg")
      .Field<&ReferenceBody::objectHolder>("objectHolder")
      .Field<&ReferenceBody::yPosistions>("yPosistions")
      .Field<&ReferenceBody::fightManager>("fightManager")
      .Field<&ReferenceBody::ragdoll>("ragdoll")
      .Method<&ReferenceBody::ChangeHands>("ChangeHands")
      .Method<&ReferenceBody::ChangeLegs>("ChangeLegs")
      .Method<&ReferenceBody::ChangeHead>("ChangeHead")
      .Method<&ReferenceBody::AllPartsAdded>("AllPartsAdded")
      .Method<&ReferenceBody::Evolve>("Evolve")
      .Method<&ReferenceBody::Devolve>("Devolve")
      .Method<&ReferenceBody::Walk>("Walk")
      .Method<&ReferenceBody::Run>("Run")
      .Method<&ReferenceBody::StopMovement>("StopMovement")
      .Method<&ReferenceBody::Move>("Move")
      .Method<&ReferenceBody::Attack>("Attack")
      .Method<&ReferenceBody::StopAttack>("StopAttack")
      .Method<&ReferenceBody::StartFinalFight>("StartFinalFight")
      .Method<&ReferenceBody::RotateHands>("RotateHands")
      .Method<&ReferenceBody::StopRotateHands>("StopRotateHands")
      .Method<&ReferenceBody::FinalPunch>("FinalPunch")
      .Method<&ReferenceBody::GameOver>("GameOver")
      .Method<&ReferenceBody::ChangeLegCount>("ChangeLegCount")
      .Method<&ReferenceBody::ChangeHandCount>("ChangeHandCount")
      .Method<&ReferenceBody::ShowAllLegs>("ShowAllLegs")
      .Method<&ReferenceBody::HideAllLegs>("HideAllLegs")
      .Method<&ReferenceBody::ShowAllHands>("ShowAllHands")
      .Method<&ReferenceBody::HideAllHands>("HideAllHands")
      // The debug commands the inspector offers, under their own names.
      .Command<&ReferenceBody::Run>("RUN")
      .Command<&ReferenceBody::Walk>("WALK")
      .Command<&ReferenceBody::Attack>("ATTACK")
      .Command<&ReferenceBody::StopAttack>("STOP ATTACK")
      .Command<&ReferenceBody::StopMovement>("STOP MOVEMENT");
}

}  // namespace chimera
