#pragma once

namespace chimera {

/// Registers the physics components and enumerations with the reflection; safe to call twice.
void RegisterPhysicsTypes();

}  // namespace chimera
