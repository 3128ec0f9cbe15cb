#pragma once

namespace chimera {

/// Describes the creature's body types to the reflection.
void RegisterBodyTypes();

}  // namespace chimera
