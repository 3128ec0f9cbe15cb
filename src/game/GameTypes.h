#pragma once

namespace chimera {

/// Describes every type of the engine and the game to the reflection, once, at start-up.
void RegisterAllTypes();

}  // namespace chimera
