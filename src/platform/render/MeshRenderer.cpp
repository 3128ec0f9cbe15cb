/*
 * Looks up the MeshFilter on the object at each call and passes on its mesh, in full or at the
 * detail a screen size needs; null without a filter.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace chimera {

const Mesh* MeshRenderer::MeshToDraw() {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh() : nullptr;
}

}  // namespace chimera

namespace chimera {

const Mesh* MeshRenderer::MeshForScreenSize(float pixels) {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  return filter ? filter->MeshForScreenSize(pixels) : nullptr;
}

}  // namespace chimera
