#include "fight/FightTypes.h"

#include "fight/FinalFightManager.h"
#include "platform/core/Reflection.h"

namespace chimera {

void RegisterFightTypes() {
  Reflect<FinalFightManager>("FinalFightManager")
      .Base<Component>()
      .Field<&FinalFightManager::tapMininumDelay>("tapMininumDelay")
      .Field<&FinalFightManager::maxDamage>("maxDamage")
      .Field<&FinalFightManager::minDamage>("minDamage")
      .Field<&FinalFightManager::flag>("flag")
      .Field<&FinalFightManager::timer>("timer");
}

}  // namespace chimera
