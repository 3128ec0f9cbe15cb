#pragma once

namespace chimera {

/// Describes the evolution types to the reflection.
void RegisterEvolutionTypes();

}  // namespace chimera
