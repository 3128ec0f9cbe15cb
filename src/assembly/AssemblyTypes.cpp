/*
 * Describes the assembly components and their plain data records to the reflection system, tying
 * each class, field and method to a name that can be looked up at run time. Each chain starts with
 * the type's name, states Component as its base where the type is one, then adds members through
 * compile-time member pointers. The strings are separate from the C++ names: renaming a member
 * stops the build here, but the string stays until it is changed by hand, and content written with
 * the old string no longer matches. A member not listed here cannot be reached by name.
 */
#include "assembly/AssemblyTypes.h"

#include "assembly/AttachObject.h"
#include "assembly/CopyTrasform.h"
#include "assembly/CreateMonsterManager.h"
#include "assembly/DragObject.h"
#include "assembly/HandAttacher.h"
#include "assembly/HighlightObject.h"
#include "assembly/NeededPartsLabel.h"
#include "assembly/PartsManager.h"
#include "assembly/PlaceObject.h"
#include "assembly/Select3DObject.h"
#include "assembly/VertexData.h"
#include "platform/core/Reflection.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera {

// Has to run before content naming these types is loaded, since a component in a scene file is
// picked by its "type" string, as in {"type": "HighlightObject"}.
void RegisterAssemblyTypes() {
  // A plain record: with no Base<Component>() it is not described as a component, and the same
  // goes for BodyData and ChildData below.
  Reflect<MonsterCreateData>("MonsterCreateData")
      .Field<&MonsterCreateData::phase>("phase")
      .Field<&MonsterCreateData::minimumNumberOfPartsNeeded>("minimumNumberOfPartsNeeded")
      .Field<&MonsterCreateData::cameraToUse>("cameraToUse")
      .Field<&MonsterCreateData::rectangleToUse>("rectangleToUse")
      .Field<&MonsterCreateData::OnPhaseStart>("OnPhaseStart")
      .Field<&MonsterCreateData::OnPhaseComplete>("OnPhaseComplete");
  // Each method is passed as a bare member pointer, so its name must stay unique in the class: a
  // second overload of Move, say, would make &CreateMonsterManager::Move ambiguous and stop the
  // build. The string "OnAttachedCurrntPart" is spelled as the member is, and anything that refers
  // to it must use the same letters.
  Reflect<CreateMonsterManager>("CreateMonsterManager")
      .Base<Component>()
      .Field<&CreateMonsterManager::monsterData>("monsterData")
      .Field<&CreateMonsterManager::partsManager>("partsManager")
      .Field<&CreateMonsterManager::currentPhase>("currentPhase")
      .Field<&CreateMonsterManager::index>("index")
      .Field<&CreateMonsterManager::selectBodyCamera>("selectBodyCamera")
      .Field<&CreateMonsterManager::playerFullViewCamera>("playerFullViewCamera")
      .Field<&CreateMonsterManager::playerFollowCamera>("playerFollowCamera")
      .Field<&CreateMonsterManager::count>("count")
      .Field<&CreateMonsterManager::leftHand>("leftHand")
      .Field<&CreateMonsterManager::leftLeg>("leftLeg")
      .Field<&CreateMonsterManager::rightLeg>("rightLeg")
      .Field<&CreateMonsterManager::rightHand>("rightHand")
      .Field<&CreateMonsterManager::OnAttachedCurrntPart>("OnAttachedCurrntPart")
      .Field<&CreateMonsterManager::OnAttachedFaceParts>("OnAttachedFaceParts")
      .Field<&CreateMonsterManager::OnAttachedAllParts>("OnAttachedAllParts")
      .Field<&CreateMonsterManager::OnHandsEvolved>("OnHandsEvolved")
      .Field<&CreateMonsterManager::OnLegsEvolved>("OnLegsEvolved")
      .Field<&CreateMonsterManager::legs>("legs")
      .Field<&CreateMonsterManager::hands>("hands")
      .Method<&CreateMonsterManager::OnBodySelected>("OnBodySelected")
      .Method<&CreateMonsterManager::StartShowingParts>("StartShowingParts")
      .Method<&CreateMonsterManager::LoadNextPart>("LoadNextPart")
      .Method<&CreateMonsterManager::Evolve>("Evolve")
      .Method<&CreateMonsterManager::Move>("Move")
      .Method<&CreateMonsterManager::ActivatePlayerFollowCamera>("ActivatePlayerFollowCamera")
      .Method<&CreateMonsterManager::AddMoreLegs>("AddMoreLegs")
      .Method<&CreateMonsterManager::ReduceLegs>("ReduceLegs")
      .Method<&CreateMonsterManager::AddMoreHands>("AddMoreHands")
      .Method<&CreateMonsterManager::ReduceHands>("ReduceHands");
  // The names legs and hands also occur in CreateMonsterManager. Names belong to the type they are
  // registered on, so the two pairs are independent and a change to one leaves the other alone.
  Reflect<BodyData>("BodyData")
      .Field<&BodyData::body>("body")
      .Field<&BodyData::legs>("legs")
      .Field<&BodyData::hands>("hands")
      .Field<&BodyData::head>("head")
      .Field<&BodyData::otherParts>("otherParts");
  // OnBodySelected is a field here but a method of CreateMonsterManager. Whoever looks the name up
  // has to go by the type as well, and ask for the right sort of member.
  Reflect<PartsManager>("PartsManager")
      .Base<Component>()
      .Field<&PartsManager::OnBodySelected>("OnBodySelected")
      .Field<&PartsManager::bodyData>("bodyData")
      .Method<&PartsManager::SelectBody>("SelectBody");
  // The field part and the method SelectPart are separate entries, so renaming one does not carry
  // over to the other.
  Reflect<Select3DObject>("Select3DObject")
      .Base<Component>()
      .Field<&Select3DObject::part>("part")
      .Method<&Select3DObject::SelectPart>("SelectPart");

  // Values such as isMoving and targetPosition are registered just as layerMask and leftAngle are;
  // nothing here marks a field as read-only or internal, so each of them can be reached by name.
  // UpdateZ is the one method exposed; any other member function can be called from C++ alone.
  Reflect<DragObject>("DragObject")
      .Base<Component>()
      .Field<&DragObject::layerMask>("layerMask")
      .Field<&DragObject::canMove>("canMove")
      .Field<&DragObject::isMoving>("isMoving")
      .Field<&DragObject::dragOffset>("dragOffset")
      .Field<&DragObject::zCoord>("zCoord")
      .Field<&DragObject::OnPartPicked>("OnPartPicked")
      .Field<&DragObject::checkLeftOrRight>("checkLeftOrRight")
      .Field<&DragObject::setRotToZero>("setRotToZero")
      .Field<&DragObject::leftAngle>("leftAngle")
      .Field<&DragObject::rightAngle>("rightAngle")
      .Field<&DragObject::player>("player")
      .Field<&DragObject::targetPosition>("targetPosition")
      .Method<&DragObject::UpdateZ>("UpdateZ");
  // Fields only: no method of this component can be looked up by name.
  Reflect<NeededPartsLabel>("NeededPartsLabel")
      .Base<Component>()
      .Field<&NeededPartsLabel::badge>("badge")
      .Field<&NeededPartsLabel::label>("label")
      .Field<&NeededPartsLabel::suffix>("suffix");
  // Shares the names dragObject, resetToOriginalPosition, startPosition and startRotation with
  // PlaceObject. The two classes register them separately, through their own member pointers, so a
  // rename meant for both has to be made in both chains and in the content of both components.
  Reflect<AttachObject>("AttachObject")
      .Base<Component>()
      .Field<&AttachObject::dragObject>("dragObject")
      .Field<&AttachObject::raycastLayer>("raycastLayer")
      .Field<&AttachObject::flyEase>("flyEase")
      .Field<&AttachObject::flyTime>("flyTime")
      .Field<&AttachObject::target>("target")
      .Field<&AttachObject::newParent>("newParent")
      .Field<&AttachObject::highlight>("highlight")
      .Field<&AttachObject::resetToOriginalPosition>("resetToOriginalPosition")
      .Field<&AttachObject::startPosition>("startPosition")
      .Field<&AttachObject::startRotation>("startRotation")
      .Field<&AttachObject::joint>("joint")
      .Field<&AttachObject::OnPartAttached>("OnPartAttached")
      .Field<&AttachObject::flag>("flag")
      .Field<&AttachObject::isMouseDown>("isMouseDown")
      .Field<&AttachObject::attachmentTimeMousePos>("attachmentTimeMousePos")
      .Field<&AttachObject::minDistanceToDetachObject>("minDistanceToDetachObject")
      .Field<&AttachObject::bodyLayer>("bodyLayer")
      .Method<&AttachObject::SetLegToCharacter>("SetLegToCharacter")
      .Method<&AttachObject::DeselectObject>("DeselectObject");
  // The name canMove is registered here and on DragObject as well. They are two separate members,
  // so setting one by name does not touch the other.
  Reflect<PlaceObject>("PlaceObject")
      .Base<Component>()
      .Field<&PlaceObject::monsterLayer>("monsterLayer")
      .Field<&PlaceObject::canMove>("canMove")
      .Field<&PlaceObject::vertexData>("vertexData")
      .Field<&PlaceObject::childAlwaysFace>("childAlwaysFace")
      .Field<&PlaceObject::direction>("direction")
      .Field<&PlaceObject::dragObject>("dragObject")
      .Field<&PlaceObject::referenceObject>("referenceObject")
      .Field<&PlaceObject::resetToOriginalPosition>("resetToOriginalPosition")
      .Field<&PlaceObject::startPosition>("startPosition")
      .Field<&PlaceObject::startRotation>("startRotation")
      .Method<&PlaceObject::SetChild>("SetChild");
  // The field string "renderer" begins with a small letter, unlike the Renderer class; keep the
  // case when writing the name in content.
  Reflect<HighlightObject>("HighlightObject")
      .Base<Component>()
      .Field<&HighlightObject::selectedColor>("selectedColor")
      .Field<&HighlightObject::notSelectedColor>("notSelectedColor")
      .Field<&HighlightObject::renderer>("renderer")
      .Method<&HighlightObject::Select>("Select")
      .Method<&HighlightObject::Deselect>("Deselect");

  // Described without a base, so its three fields are all that reflection knows of it.
  Reflect<ChildData>("ChildData")
      .Field<&ChildData::obj>("obj")
      .Field<&ChildData::offset>("offset")
      .Field<&ChildData::vertex>("vertex");
  // The field is "childDatas" and the record type "ChildData": the first is a key inside this
  // component, the second the name of a type, and they are not interchangeable.
  Reflect<VertexData>("VertexData")
      .Base<Component>()
      .Field<&VertexData::vertices>("vertices")
      .Field<&VertexData::normals>("normals")
      .Field<&VertexData::childDatas>("childDatas")
      .Field<&VertexData::skinnedMeshRenderer>("skinnedMeshRenderer")
      .Field<&VertexData::evolutionLogic>("evolutionLogic")
      .Method<&VertexData::UpdateAllChildPosition>("UpdateAllChildPosition");

  // Class and string share the spelling "CopyTrasform", so content has to use it letter for
  // letter; correcting the string alone would cut off every file that names the component.
  Reflect<CopyTrasform>("CopyTrasform")
      .Base<Component>()
      .Field<&CopyTrasform::targets>("targets")
      .Field<&CopyTrasform::copyPosition>("copyPosition")
      .Field<&CopyTrasform::copyRotation>("copyRotation")
      .Field<&CopyTrasform::rotationOffset>("rotationOffset");
  // The last line still belongs to the ankle field, so a further field goes after its closing
  // parenthesis.
  Reflect<Part>("Part").Base<Component>().Field<&Part::thigh>("thigh").Field<&Part::knee>("knee").Field<&Part::ankle>(
      "ankle");
  // Ends in "er" where PartAnimator below ends in "or"; the two strings name different types, so
  // neither ending can stand for the other.
  Reflect<ArmAnimater>("ArmAnimater")
      .Base<Component>()
      .Field<&ArmAnimater::arm>("arm")
      .Field<&ArmAnimater::foreArm>("foreArm")
      .Field<&ArmAnimater::hand>("hand");
  // Registers thigh, knee and ankle under the same names as Part does, but derives from Component
  // directly as far as reflection knows. Nothing is inherited from Part, so a field added there
  // must be added here too if both are to have it.
  Reflect<PartAnimator>("PartAnimator")
      .Base<Component>()
      .Field<&PartAnimator::partName>("partName")
      .Field<&PartAnimator::isLeft>("isLeft")
      .Field<&PartAnimator::thigh>("thigh")
      .Field<&PartAnimator::knee>("knee")
      .Field<&PartAnimator::ankle>("ankle");
  // The left and right sides are six separate fields and not a list, so each one is named in full,
  // and a joint added to one side needs its own entry for the other.
  Reflect<HandAttacher>("HandAttacher")
      .Base<Component>()
      .Field<&HandAttacher::leftArm>("leftArm")
      .Field<&HandAttacher::leftForeArm>("leftForeArm")
      .Field<&HandAttacher::leftHand>("leftHand")
      .Field<&HandAttacher::rightArm>("rightArm")
      .Field<&HandAttacher::rightForeArm>("rightForeArm")
      .Field<&HandAttacher::rightHand>("rightHand");
}

}  // namespace chimera
