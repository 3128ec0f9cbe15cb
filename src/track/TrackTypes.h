#pragma once

namespace chimera {

/// Describes the track types to the reflection.
void RegisterTrackTypes();

}  // namespace chimera
