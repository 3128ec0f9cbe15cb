#include "assembly/HighlightObject.h"

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace chimera {

void HighlightObject::Select() {
  auto renderers = gameObject().GetComponentsInChildren<Renderer>();
  // A slot without a renderer shows nothing; it still works as a slot.
  renderer = renderers.empty() ? nullptr : renderers.back();
  Paint(selectedColor);
}

void HighlightObject::Deselect() { Paint(notSelectedColor); }

void HighlightObject::Paint(const Color& color) {
  if (!renderer) return;
  std::vector<Ref<Material>> own = renderer->materials();
  for (Ref<Material>& material : own) {
    if (material) material->color = color;
  }
  renderer->SetMaterials(own);
}

}  // namespace chimera
