#pragma once

namespace chimera {

/// Describes the fight types to the reflection.
void RegisterFightTypes();

}  // namespace chimera
