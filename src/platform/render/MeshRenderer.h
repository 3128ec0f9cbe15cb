#pragma once

#include "platform/render/Renderer.h"

namespace chimera {

/// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
 public:
  const Mesh* MeshToDraw() override;
  const Mesh* MeshForScreenSize(float pixels) override;
};

}  // namespace chimera
