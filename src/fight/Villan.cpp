/*
 * Switches the villain's animator flags through the fight and passes its punches to the level
 * manager, which holds the player's life.
 */
#include "fight/Villan.h"

#include "common/AnimationParameters.h"
#include "flow/LevelManager.h"
#include "platform/anim/Animator.h"

namespace chimera {

void Villan::Awake() {
  instance = this;
  // Overwrites whatever life the scene gave.
  life = 100;
  finalFight = false;
}

void Villan::StartFinalFight() {
  finalFight = true;
  if (animController) animController->SetBool(AnimationParameters::Attack, true);
}

void Villan::StartStage2() {
  if (animController) animController->SetBool(AnimationParameters::Drunk, true);
}

void Villan::GameOver() {
  if (animController) animController->SetBool(AnimationParameters::Attack, false);
}

void Villan::PunchPlayer() {
  LevelManager* levels = LevelManager::instance.Get();
  if (!finalFight || !levels) return;
  levels->DamagePlayer(damagePerHit);
  // Read after DamagePlayer, so the punch that leaves no life also ends the attack.
  if (levels->playerLife <= 0) GameOver();
}

}  // namespace chimera
