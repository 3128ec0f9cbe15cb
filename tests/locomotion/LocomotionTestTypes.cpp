/*
 * Registers all the game's types for the locomotion tests.
 */
#include "game/GameTypes.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {
void RegisterTestTypes() { RegisterAllTypes(); }
}  // namespace chimera::testing
