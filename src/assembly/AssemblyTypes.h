#pragma once

namespace chimera {

/// Describes the assembly types to the reflection.
void RegisterAssemblyTypes();

}  // namespace chimera
