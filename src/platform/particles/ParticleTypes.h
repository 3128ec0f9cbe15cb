#pragma once

namespace chimera {

/// Describes the particle emitter to the reflection (safe to call more than once).
void RegisterParticleTypes();

}  // namespace chimera
