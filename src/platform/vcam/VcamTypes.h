#pragma once

namespace chimera {

/// Describes the virtual cameras and the brain to the reflection (safe to call more than once).
void RegisterVcamTypes();

}  // namespace chimera
