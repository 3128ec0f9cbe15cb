#pragma once

namespace chimera {

/// Describes the tween library's enumerations to the reflection (safe to call more than once).
void RegisterTweenTypes();

}  // namespace chimera
