#pragma once

namespace chimera {

/// Describes the engine core's own types to the reflection (safe to call more than once).
void RegisterCoreTypes();

}  // namespace chimera
