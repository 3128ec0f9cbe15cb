#pragma once

namespace chimera {

/// Describes the locomotion types to the reflection.
void RegisterLocomotionTypes();

}  // namespace chimera
