/*
 * Registers CreateMonsterPhase with the reflection by pairing each enumerator with its own
 * spelling as text. The pairs are written by hand, so a new enumerator needs a pair here too.
 */
#include "common/CommonTypes.h"

#include "common/CreateMonsterPhase.h"
#include "platform/core/Reflection.h"

namespace chimera {

void RegisterCommonTypes() {
  ReflectEnum<CreateMonsterPhase>("CreateMonsterPhase", {{"HEAD", CreateMonsterPhase::HEAD},
                                                         {"LEG", CreateMonsterPhase::LEG},
                                                         {"HAND", CreateMonsterPhase::HAND},
                                                         {"BODY", CreateMonsterPhase::BODY},
                                                         {"OTHER_PARTS", CreateMonsterPhase::OTHER_PARTS}});
}

}  // namespace chimera
