#pragma once

namespace chimera {

/// Describes the event channel types to the reflection.
void RegisterEventTypes();

}  // namespace chimera
