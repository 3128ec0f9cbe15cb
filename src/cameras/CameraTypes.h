#pragma once

namespace chimera {

/// Describes the camera behaviour types to the reflection.
void RegisterCameraTypes();

}  // namespace chimera
