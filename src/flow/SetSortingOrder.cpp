/*
 * Writes the order once, at start, so a later change to sortingOrder does not reach the renderer.
 */
#include "flow/SetSortingOrder.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace chimera {

void SetSortingOrder::Start() {
  if (MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>()) renderer->renderOrder = sortingOrder;
}

}  // namespace chimera
