#pragma once

namespace chimera {

/// Describes the animation clips, controllers and the Animator to the reflection (safe to call more than once).
void RegisterAnimTypes();

}  // namespace chimera
