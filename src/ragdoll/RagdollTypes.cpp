/*
 * Describes the ragdoll components to the reflection, so that their fields, methods and inspector
 * commands can be reached by text name. Each name is tied to a member at compile time through a
 * template argument, so renaming a member in code breaks the build here, while changing only the
 * string changes the name it is known by.
 */
#include "ragdoll/RagdollTypes.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

void RegisterRagdollTypes() {
  // Three operations appear twice, as methods under their code names and as commands under
  // readable labels. JoinToBody and RemoveFromBody need an argument and are offered as methods
  // only.
  Reflect<RagdollSystem>("RagdollSystem")
      .Base<Component>()
      .Field<&RagdollSystem::mainBody>("mainBody")
      .Field<&RagdollSystem::animatorHolder>("animatorHolder")
      .Field<&RagdollSystem::animator>("animator")
      .Field<&RagdollSystem::rigidbodies>("rigidbodies")
      .Field<&RagdollSystem::colliders>("colliders")
      .Field<&RagdollSystem::joints>("joints")
      .Field<&RagdollSystem::getAllColliders>("getAllColliders")
      .Field<&RagdollSystem::getAllRigidbodies>("getAllRigidbodies")
      .Field<&RagdollSystem::getAllJoints>("getAllJoints")
      .Field<&RagdollSystem::forceDirectionOffset>("forceDirectionOffset")
      .Field<&RagdollSystem::force>("force")
      .Field<&RagdollSystem::forceMode>("forceMode")
      .Field<&RagdollSystem::OnPlayerTurnedRagdoll>("OnPlayerTurnedRagdoll")
      .Method<&RagdollSystem::ActivateRagdoll>("ActivateRagdoll")
      .Method<&RagdollSystem::AddForceToRagdoll>("AddForceToRagdoll")
      .Method<&RagdollSystem::DeactivateRagdoll>("DeactivateRagdoll")
      .Method<&RagdollSystem::JoinToBody>("JoinToBody")
      .Method<&RagdollSystem::RemoveFromBody>("RemoveFromBody")
      // The debug commands the inspector offers, under their own names.
      .Command<&RagdollSystem::ActivateRagdoll>("Activate Ragdoll")
      .Command<&RagdollSystem::AddForceToRagdoll>("Add Force to Ragdoll")
      .Command<&RagdollSystem::DeactivateRagdoll>("Deactivate Ragdoll");
  // The unusual spellings match the members and are the registered names, so a lookup has to use
  // them as they stand. Only activation is also a command.
  Reflect<Ragdoll>("Ragdoll")
      .Base<Component>()
      .Field<&Ragdoll::rbs>("rbs")
      .Field<&Ragdoll::colls>("colls")
      .Field<&Ragdoll::mainBone>("mainBone")
      .Method<&Ragdoll::Activatragdoll>("Activatragdoll")
      .Method<&Ragdoll::Deactivatragdoll>("Deactivatragdoll")
      .Command<&Ragdoll::Activatragdoll>("Activate Ragdoll");
  // Only fields are described, since the component does its work from Update and has no operation
  // of its own to call by name.
  Reflect<TestCode>("TestCode")
      .Base<Component>()
      .Field<&TestCode::mainBody>("mainBody")
      .Field<&TestCode::ragdoll>("ragdoll")
      .Field<&TestCode::force>("force")
      .Field<&TestCode::refPos>("refPos");
}

}  // namespace chimera
