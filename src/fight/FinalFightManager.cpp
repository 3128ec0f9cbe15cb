/*
 * Turns pointer presses into hits on the enemy and uses the time since the last one to stop and
 * restart the creature's attack.
 */
#include "fight/FinalFightManager.h"

#include "body/ReferenceBody.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace chimera {

void FinalFightManager::Start() { flag = false; }

void FinalFightManager::Update() {
  timer += engine().time().deltaTime;
  LevelManager* levels = LevelManager::instance.Get();
  if (engine().Get<Input>().GetPointerDown() && levels && !levels->gameover) {
    timer = 0;
    levels->DamageEnemy();
    // Attack is called only after a pause, so quick taps do not restart it.
    if (flag) {
      if (ReferenceBody::instance) ReferenceBody::instance->Attack();
      flag = false;
    }
  }
  // The flag makes StopAttack run once per pause. With a delay of 0.5, taps 0.3 seconds apart
  // never get here.
  if (timer > tapMininumDelay && !flag) {
    flag = true;
    if (ReferenceBody::instance) ReferenceBody::instance->StopAttack();
  }
}

}  // namespace chimera
