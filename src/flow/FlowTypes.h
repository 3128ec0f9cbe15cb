#pragma once

namespace chimera {

/// Describes the game-flow types to the reflection.
void RegisterFlowTypes();

}  // namespace chimera
