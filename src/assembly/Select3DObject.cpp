/*
 * Moves the tapped torso beside the level's main body, announces it to the shelf, starts the part
 * phases and then removes this chooser.
 */
#include "assembly/Select3DObject.h"

#include "assembly/CreateMonsterManager.h"
#include "assembly/PartsManager.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"

namespace chimera {

void Select3DObject::SelectPart() {
  // Without a level manager the chooser stays, so a later tap can still work.
  if (!LevelManager::instance) return;
  Level* level = LevelManager::instance->currentLevel.Get();
  if (level && level->mainBody) transform().SetParent(level->mainBody->transform().parent(), true);
  if (PartsManager::instance) PartsManager::instance->SelectBody(part.Get());
  if (CreateMonsterManager::instance) CreateMonsterManager::instance->StartShowingParts();
  engine().Destroy(*this);
}

}  // namespace chimera
