#pragma once

#include "platform/render/Renderer.h"

namespace chimera {

/// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
 public:
  /// The MeshFilter's mesh, or null without a filter.
  const Mesh* MeshToDraw() override;
  /// The MeshFilter's mesh at the detail that size needs.
  const Mesh* MeshForScreenSize(float pixels) override;
};

}  // namespace chimera
