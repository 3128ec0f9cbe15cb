#pragma once

namespace chimera {

/// Describes the renderer's components and assets to the reflection (safe to call more than once).
void RegisterRenderTypes();

}  // namespace chimera
