/*
 * Describes the locomotion components and the plain records they use to the reflection, pairing
 * each listed member with a name. Every name here equals its member's spelling, so renaming a
 * member means deciding whether its string follows. Components name Component as their base; the
 * records LegComponents, LegWalkPatternData and TargetData have none, and each is described ahead
 * of the component it serves. Settings and running state are listed side by side, so a listed
 * field may be overwritten once its component starts.
 */
#include "locomotion/LocomotionTypes.h"

#include "locomotion/ControllerScript.h"
#include "locomotion/InputManager.h"
#include "locomotion/LegAttacher.h"
#include "locomotion/MovementController.h"
#include "locomotion/MultiLegWalkerCode.h"
#include "locomotion/ProceduralAnimation.h"
#include "locomotion/WalkCodePropertyAdjuster.h"
#include "locomotion/WandererScript.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace chimera {

void RegisterLocomotionTypes() {
  // Start overwrites m_MaxXPosition, m_XPos, m_ZPos, pos and flag, so values given to them earlier
  // are lost: a levelWidth of 8 makes m_MaxXPosition 4 whatever it held. m_Speed and
  // m_TargetPosition are not reset there and carry over. The private hasInput_ is not listed; it
  // changes through the two methods.
  Reflect<MovementController>("MovementController")
      .Base<Component>()
      .Field<&MovementController::lastPosition>("lastPosition")
      .Field<&MovementController::m_XPos>("m_XPos")
      .Field<&MovementController::m_TargetPosition>("m_TargetPosition")
      .Field<&MovementController::m_MaxXPosition>("m_MaxXPosition")
      .Field<&MovementController::m_Speed>("m_Speed")
      .Field<&MovementController::m_AccelerationSpeed>("m_AccelerationSpeed")
      .Field<&MovementController::m_DecelerationSpeed>("m_DecelerationSpeed")
      .Field<&MovementController::levelWidth>("levelWidth")
      .Field<&MovementController::m_AutoMoveForward>("m_AutoMoveForward")
      .Field<&MovementController::m_ZPos>("m_ZPos")
      .Field<&MovementController::walkSpeed>("walkSpeed")
      .Field<&MovementController::pos>("pos")
      .Field<&MovementController::flag>("flag")
      .Method<&MovementController::SetDeltaPosition>("SetDeltaPosition")
      .Method<&MovementController::CancelMovement>("CancelMovement");
  // m_InputSensitivity is the one setting here that the component reads and does not write. Awake
  // replaces movementController, and Update maintains the other three.
  Reflect<InputManager>("InputManager")
      .Base<Component>()
      .Field<&InputManager::m_InputSensitivity>("m_InputSensitivity")
      .Field<&InputManager::m_HasInput>("m_HasInput")
      .Field<&InputManager::m_InputPosition>("m_InputPosition")
      .Field<&InputManager::m_PreviousInputPosition>("m_PreviousInputPosition")
      .Field<&InputManager::movementController>("movementController");

  // The walker fills these records itself from a leg root: joints are found by child name and
  // lengths are taken from the z scale of the parts. A record whose complete is false is skipped
  // when the legs move, even if some of its joints are set.
  Reflect<LegComponents>("LegComponents")
      .Field<&LegComponents::stepPercentage>("stepPercentage")
      .Field<&LegComponents::origin>("origin")
      .Field<&LegComponents::destination>("destination")
      .Field<&LegComponents::target>("target")
      .Field<&LegComponents::Offset>("Offset")
      .Field<&LegComponents::Root>("Root")
      .Field<&LegComponents::HipPitch>("HipPitch")
      .Field<&LegComponents::Thigh>("Thigh")
      .Field<&LegComponents::Knee>("Knee")
      .Field<&LegComponents::Shin>("Shin")
      .Field<&LegComponents::Ankle>("Ankle")
      .Field<&LegComponents::Foot>("Foot")
      .Field<&LegComponents::ThighLength>("ThighLength")
      .Field<&LegComponents::ShinLength>("ShinLength")
      .Field<&LegComponents::FootLength>("FootLength")
      .Field<&LegComponents::complete>("complete");
  // Start clears Legs and rebuilds it from LegRoots, and derives gaitdisposition and
  // WalkCycleLength from walkPattern and GaitOverlap, so the sources are what to edit. For
  // example, a pattern of "02,13" gives two groups, and with an overlap of 0.5 the cycle length is
  // (1 - 0.5) * 1 + 1 = 1.5. ConstructGait rebuilds only the groups, not the cycle length.
  Reflect<MultiLegWalkerCode>("MultiLegWalkerCode")
      .Base<Component>()
      .Field<&MultiLegWalkerCode::layerMask>("layerMask")
      .Field<&MultiLegWalkerCode::LegRoots>("LegRoots")
      .Field<&MultiLegWalkerCode::HipJointName>("HipJointName")
      .Field<&MultiLegWalkerCode::KneeJointName>("KneeJointName")
      .Field<&MultiLegWalkerCode::AnkleJointName>("AnkleJointName")
      .Field<&MultiLegWalkerCode::walkPattern>("walkPattern")
      .Field<&MultiLegWalkerCode::GaitOverlap>("GaitOverlap")
      .Field<&MultiLegWalkerCode::stance>("stance")
      .Field<&MultiLegWalkerCode::gaitSpread>("gaitSpread")
      .Field<&MultiLegWalkerCode::gaitLength>("gaitLength")
      .Field<&MultiLegWalkerCode::isBiped>("isBiped")
      .Field<&MultiLegWalkerCode::WalkSpeed>("WalkSpeed")
      .Field<&MultiLegWalkerCode::TurnSpeed>("TurnSpeed")
      .Field<&MultiLegWalkerCode::MoveDirection>("MoveDirection")
      .Field<&MultiLegWalkerCode::FaceDirection>("FaceDirection")
      .Field<&MultiLegWalkerCode::Legs>("Legs")
      .Field<&MultiLegWalkerCode::radianMultiplier>("radianMultiplier")
      .Field<&MultiLegWalkerCode::WalkCycle>("WalkCycle")
      .Field<&MultiLegWalkerCode::WalkCycleLength>("WalkCycleLength")
      .Field<&MultiLegWalkerCode::gaitdisposition>("gaitdisposition")
      .Field<&MultiLegWalkerCode::hipOffset>("hipOffset")
      .Method<&MultiLegWalkerCode::ConstructGait>("ConstructGait");
  // Apart from numberOfLegs, which selects the preset, each field here has a namesake in
  // MultiLegWalkerCode that AddLeg copies it to.
  Reflect<LegWalkPatternData>("LegWalkPatternData")
      .Field<&LegWalkPatternData::numberOfLegs>("numberOfLegs")
      .Field<&LegWalkPatternData::walkPattern>("walkPattern")
      .Field<&LegWalkPatternData::stance>("stance")
      .Field<&LegWalkPatternData::gaitSpread>("gaitSpread")
      .Field<&LegWalkPatternData::gaitLength>("gaitLength")
      .Field<&LegWalkPatternData::isBiped>("isBiped");
  // Awake replaces multiLegWalker with the walker on the same object. Of the methods only AddLeg
  // is listed; the two placement queries are reachable from C++ alone.
  Reflect<LegAttacher>("LegAttacher")
      .Base<Component>()
      .Field<&LegAttacher::legWalkPatternDatas>("legWalkPatternDatas")
      .Field<&LegAttacher::multiLegWalker>("multiLegWalker")
      .Field<&LegAttacher::vertexData>("vertexData")
      .Field<&LegAttacher::minY>("minY")
      .Method<&LegAttacher::AddLeg>("AddLeg");
  // The spellings gaintLenFac and realGiantLength match the members; a lookup by name has to use
  // them exactly.
  Reflect<WalkCodePropertyAdjuster>("WalkCodePropertyAdjuster")
      .Base<Component>()
      .Field<&WalkCodePropertyAdjuster::walkerCode>("walkerCode")
      .Field<&WalkCodePropertyAdjuster::stanceFac>("stanceFac")
      .Field<&WalkCodePropertyAdjuster::gaintLenFac>("gaintLenFac")
      .Field<&WalkCodePropertyAdjuster::realStance>("realStance")
      .Field<&WalkCodePropertyAdjuster::realGiantLength>("realGiantLength");
  Reflect<TargetData>("TargetData")
      .Field<&TargetData::target>("target")
      .Field<&TargetData::raycastPoint>("raycastPoint")
      .Field<&TargetData::newPosition>("newPosition")
      .Field<&TargetData::oldPosition>("oldPosition")
      .Field<&TargetData::lerp>("lerp")
      .Field<&TargetData::stepDistance>("stepDistance");
  Reflect<ProceduralAnimation>("ProceduralAnimation")
      .Base<Component>()
      .Field<&ProceduralAnimation::targetDatas>("targetDatas")
      .Field<&ProceduralAnimation::layers>("layers")
      .Field<&ProceduralAnimation::stepHeight>("stepHeight")
      .Field<&ProceduralAnimation::speed>("speed");
  // Start looks walkerScript up again, so a reference stored earlier does not last. Update
  // rewrites direction only while an axis is non-zero.
  Reflect<ControllerScript>("ControllerScript")
      .Base<Component>()
      .Field<&ControllerScript::walkerScript>("walkerScript")
      .Field<&ControllerScript::direction>("direction");
  Reflect<WandererScript>("WandererScript")
      .Base<Component>()
      .Field<&WandererScript::walkerScript>("walkerScript")
      .Field<&WandererScript::destination>("destination")
      .Field<&WandererScript::direction>("direction")
      .Method<&WandererScript::UpdateDestination>("UpdateDestination");
}

}  // namespace chimera
