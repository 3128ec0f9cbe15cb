#pragma once

namespace chimera {

/// Describes the ragdoll types to the reflection.
void RegisterRagdollTypes();

}  // namespace chimera
