#pragma once

namespace chimera {

/// Describes the overlay's components and assets to the reflection (safe to call more than once).
void RegisterUiTypes();

}  // namespace chimera
