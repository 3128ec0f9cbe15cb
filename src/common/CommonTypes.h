#pragma once

namespace chimera {

/// Describes the shared game enumerations to the reflection.
void RegisterCommonTypes();

}  // namespace chimera
