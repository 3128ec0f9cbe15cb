/*
 * Registers the physics types, which tests look up by name.
 */
#include "platform/physics/PhysicsTypes.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {

void RegisterTestTypes() { RegisterPhysicsTypes(); }

}  // namespace chimera::testing
