// The fight operations of the level manager: the start of the fight, the hits both ways, the
// loss, and the win through the final punch and the run-out.

#include <algorithm>

#include "body/ReferenceBody.h"
#include "common/Switch.h"
#include "fight/FinalWall.h"
#include "fight/Villan.h"
#include "flow/GameAnalytics.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "ragdoll/RagdollSystem.h"

namespace chimera {

namespace {
constexpr const char* kLevelKey = "level";

// A stored number below zero can only come from a damaged store: it counts as no level won, in
// what is reported and in what a win writes back.
int LevelsWon(const Settings& settings) { return std::max(0, settings.GetInt(kLevelKey, 0)); }
}  // namespace

void LevelManager::PlayerReachedEnd() {
  if (UIManager::instance) UIManager::instance->StartFinalFight();
  SetActiveIfSet(finalCamera.Get(), true);
  if (ReferenceBody::instance) ReferenceBody::instance->StartFinalFight();
  if (Villan::instance) Villan::instance->StartFinalFight();
  EnemyFightState1.Invoke();
}

void LevelManager::CalculateDamage(float per, float maxDamage, float minDamage) {
  damage = (maxDamage - minDamage) * per / 100.0f + minDamage;
}

void LevelManager::DamageEnemy() {
  // Once the fight is decided, a tap hurts nobody and sets off no hit effects.
  if (!Villan::instance || gameover) return;
  lastBlow = damage * Villan::instance->damageTaken;
  Villan::instance->LIFE(Villan::instance->LIFE() - lastBlow);
  EnemyGotHit.Invoke(this);
  if (UIManager::instance && Villan::instance) UIManager::instance->ENEMEY_LIFE(Villan::instance->LIFE());
  // The shown life decides: the villain is beaten once its meter has reached zero.
  if (enemyLife > 0 || gameover) return;
  gameover = true;
  if (UIManager::instance) UIManager::instance->GameWin();
  if (FinalWall::instance) FinalWall::instance->EnableAllChilds();
  EnemyFightState2.Invoke();
  if (Villan::instance) Villan::instance->StartStage2();
  if (ReferenceBody::instance) {
    ReferenceBody::instance->StopAttack();
    ReferenceBody::instance->RotateHands();
  }
  GameOver();
}

void LevelManager::DamagePlayer(float dm) {
  playerLife -= dm;
  lastPunch = dm;
  PlayerGotHit.Invoke(this);
  if (UIManager::instance) UIManager::instance->PLAYER_LIFE(playerLife);
  if (gameover) return;
  // Without a creature there are no arms to count; the life alone decides.
  ReferenceBody* body = ReferenceBody::instance.Get();
  const bool armed = !body || body->handIndex >= 0;
  if (playerLife > 0 && armed) return;
  gameover = true;
  GameLose.Invoke();
  if (UIManager::instance) {
    UIManager::instance->TellWhyLost(armed);
    UIManager::instance->GameLose();
  }
  PrepareReload();
  if (ReferenceBody::instance && ReferenceBody::instance->ragdoll) {
    RagdollSystem& ragdoll = *ReferenceBody::instance->ragdoll;
    ragdoll.ActivateRagdoll();
    ragdoll.AddForceToRagdoll();
  }
  if (GameAnalytics::instance) GameAnalytics::instance->OnLevelFail(LevelsWon(engine().Get<Settings>()), nullptr);
  GameOver();
}

void LevelManager::GameOver() {
  if (ReferenceBody* body = ReferenceBody::instance.Get()) {
    body->SetEnabled(false);
    body->GameOver();
  }
  if (Villan* villain = Villan::instance.Get()) {
    villain->GameOver();
    villain->SetEnabled(false);
  }
}

void LevelManager::SliderStopped(float val) {
  Villan* villain = Villan::instance.Get();
  if (villain && villain->ragdoll) villain->ragdoll->ActivateRagdoll();
  if (FinalWall::instance) {
    const Ref<LevelManager> self(this);
    FinalWall::instance->MoveEnemy(
        val, playerLife,
        [self] {
          if (self) self->EnemyReachedEnd();
        },
        Villan::instance ? Villan::instance->mainBone.Get() : nullptr);
  }
  if (ReferenceBody::instance) {
    ReferenceBody::instance->StopRotateHands();
    ReferenceBody::instance->FinalPunch();
  }
}

void LevelManager::EnemyReachedEnd() {
  if (UIManager::instance) UIManager::instance->ShowGameWinPanel();
  Settings& settings = engine().Get<Settings>();
  // The count is raised where it is stored, in one step with its read: another copy of the game
  // may have won meanwhile, and its wins count too. It stops at the largest number the store
  // holds, and a count below zero starts again from 0.
  const int won = settings.Add(kLevelKey, 1, 0);
  if (GameAnalytics::instance) GameAnalytics::instance->OnLevelComplete(won, nullptr);
  GameWin.Invoke();
  PrepareReload();
}

}  // namespace chimera
