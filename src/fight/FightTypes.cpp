/*
 * Gives the reflection text names for the fight's components and for the record that describes one
 * wall, with the fields and methods to be reached by name. Each type gets one chain of calls, and
 * only the components state a base. The strings stand apart from the member pointers, so renaming
 * a member leaves its text name as it was.
 */
#include "fight/FightTypes.h"

#include "fight/FinalFightManager.h"
#include "fight/FinalPunchSlider.h"
#include "fight/FinalWall.h"
#include "fight/Villan.h"
#include "platform/anim/Animator.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Slider.h"
#include "platform/vcam/VirtualCamera.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

void RegisterFightTypes() {
  Reflect<FinalFightManager>("FinalFightManager")
      .Base<Component>()
      .Field<&FinalFightManager::tapMininumDelay>("tapMininumDelay")
      .Field<&FinalFightManager::maxDamage>("maxDamage")
      .Field<&FinalFightManager::minDamage>("minDamage")
      .Field<&FinalFightManager::flag>("flag")
      .Field<&FinalFightManager::timer>("timer");
  // LIFE is both a getter and a setter, so the cast picks the one that takes a float; the bare
  // pointer would be ambiguous.
  Reflect<Villan>("Villan")
      .Base<Component>()
      .Field<&Villan::life>("life")
      .Field<&Villan::mainBone>("mainBone")
      .Field<&Villan::damagePerHit>("damagePerHit")
      .Field<&Villan::damageTaken>("damageTaken")
      .Field<&Villan::finalFight>("finalFight")
      .Field<&Villan::animController>("animController")
      .Field<&Villan::ragdoll>("ragdoll")
      .Method<&Villan::StartFinalFight>("StartFinalFight")
      .Method<&Villan::StartStage2>("StartStage2")
      .Method<&Villan::GameOver>("GameOver")
      .Method<static_cast<void (Villan::*)(float)>(&Villan::LIFE)>("LIFE")
      .Method<&Villan::PunchPlayer>("PunchPlayer");
  // The leak is taken per sample and not per second: with tapTimeDelay 0.1 and reductionRateMul
  // 0.02, a second without taps costs about 0.2 of the charge.
  Reflect<FinalPunchSlider>("FinalPunchSlider")
      .Base<Component>()
      .Field<&FinalPunchSlider::slider>("slider")
      .Field<&FinalPunchSlider::tapChargeTime>("tapChargeTime")
      .Field<&FinalPunchSlider::reductionRateMul>("reductionRateMul")
      .Field<&FinalPunchSlider::tapTimeDelay>("tapTimeDelay")
      .Field<&FinalPunchSlider::tapDelataVal>("tapDelataVal")
      .Method<&FinalPunchSlider::HidePanel>("HidePanel");
  Reflect<WallData>("WallData")
      .Field<&WallData::mul>("mul")
      .Field<&WallData::wallColor>("wallColor")
      .Field<&WallData::wall>("wall");
  // The entries of walls must stay nearest first, because WallIndex turns the punch into a
  // position in that list: ten walls, a charge of 0.5 and a life of 100 give index 4, and the
  // flight lasts five times timeToMoveBetweenOneWall.
  Reflect<FinalWall>("FinalWall")
      .Base<Component>()
      .Field<&FinalWall::walls>("walls")
      .Field<&FinalWall::mainObjectHolder>("mainObjectHolder")
      .Field<&FinalWall::finalPunchCamera>("finalPunchCamera")
      .Field<&FinalWall::timeToMoveBetweenOneWall>("timeToMoveBetweenOneWall")
      .Field<&FinalWall::movementEase>("movementEase")
      .Method<&FinalWall::EnableAllChilds>("EnableAllChilds")
      .Method<&FinalWall::SpawnGems>("SpawnGems");
}

}  // namespace chimera
