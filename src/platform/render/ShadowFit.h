#pragma once
// Where the light's shadow map looks: an orthographic box along the light around what a camera
// sees up to a distance, reaching back toward the light far enough to hold what casts into it.

#include "platform/core/Math.h"

namespace chimera {

class Camera;

/// World to the light's clip space. The box keeps its size whichever way the camera turns (it
/// holds the sphere around the camera's near view) and moves in whole texels of a map this many
/// texels across, so that shadows do not shimmer as the camera moves.
Matrix4x4 FitShadow(const Camera& camera, const Vector3& towardLight, float distance, int mapTexels);

}  // namespace chimera
