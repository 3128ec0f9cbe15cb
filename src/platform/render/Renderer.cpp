/*
 * Keeps a renderer's run-time material copies alive and enters it in the graphics service while
 * enabled. The material list only refers to copies, so HoldCopies must follow each change to it
 * made here.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Graphics.h"

namespace chimera {

bool Renderer::Owns(const Material* material) const {
  return std::any_of(held_.begin(), held_.end(), [&](const HeldCopy& h) { return h.own && h.copy.get() == material; });
}

void Renderer::HoldCopies() {
  std::vector<HeldCopy> held;
  for (const Ref<Material>& ref : sharedMaterials) {
    Material* material = ref.Get();
    if (!material || !material->isCopy()) continue;
    if (std::any_of(held.begin(), held.end(), [&](const HeldCopy& h) { return h.copy.get() == material; })) continue;
    // Owns still reads the old held_, so a copy that stays listed keeps its flag; one first seen
    // here belongs to another renderer, and materials() will copy it again.
    held.push_back({material->SharedCopy(), Owns(material)});
  }
  held_ = std::move(held);
}

std::vector<Ref<Material>> Renderer::materials() {
  for (Ref<Material>& ref : sharedMaterials) {
    Material* material = ref.Get();
    if (!material || Owns(material)) continue;
    std::shared_ptr<Material> copy = material->MakeCopy();
    // Held before the list points at it, since the local pointer ends with this pass.
    held_.push_back({copy, true});
    ref = copy.get();
  }
  HoldCopies();
  return sharedMaterials;
}

Material* Renderer::material() {
  std::vector<Ref<Material>> own = materials();
  return own.empty() ? nullptr : own.front().Get();
}

void Renderer::SetMaterials(std::vector<Ref<Material>> list) {
  sharedMaterials = std::move(list);
  HoldCopies();
}

void Renderer::Awake() { HoldCopies(); }

void Renderer::OnEnable() {
  if (Graphics* graphics = engine().FindService<Graphics>()) graphics->Add(*this);
}

void Renderer::OnDisable() {
  if (Graphics* graphics = engine().FindService<Graphics>()) graphics->Remove(*this);
}

}  // namespace chimera
