/*
 * Derives the act's name by testing scene, manager, outcome and creature in that order; ran_ is
 * the one thing remembered between calls.
 */
#include "flow/GameAct.h"

#include "body/ReferenceBody.h"
#include "fight/FinalFightManager.h"
#include "flow/LevelManager.h"
#include "locomotion/MovementController.h"
#include "platform/core/Engine.h"

namespace chimera {

const char* GameActs::Current(const Engine& engine) {
  if (engine.activeSceneIndex() == 0) return "loading";
  const LevelManager* levels = LevelManager::instance.Get();
  if (!levels) return "playground";
  // The fight is decided first: its end switches the fight off.
  if (levels->gameover) return levels->enemyLife <= 0 ? "run-out" : "loss";
  ReferenceBody* body = ReferenceBody::instance.Get();
  if (!body) return "assembly";
  if (body->fightManager && body->fightManager->enabled()) return "fight";
  // A new attempt's creature differs from the one in ran_, so it reads "assembly" until its own
  // controller is enabled.
  if (body->movementController && body->movementController->enabled()) ran_ = body;
  return ran_.Get() == body ? "run" : "assembly";
}

}  // namespace chimera
