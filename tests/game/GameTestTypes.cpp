#include "game/GameTypes.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {
// The game's tests run with every type the game registers, as the executable does.
void RegisterTestTypes() { RegisterAllTypes(); }
}  // namespace chimera::testing
