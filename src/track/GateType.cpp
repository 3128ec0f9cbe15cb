/*
 * Maps a gate type to its header icon and panel material, and puts a material on a panel.
 */
#include "track/GateType.h"

#include "platform/render/Renderer.h"

namespace chimera {

const char* GateIcon(GateType type) {
  switch (type) {
    case GateType::SUB:
      return "<sprite=0>";
    case GateType::ADD:
      return "<sprite=1>";
    case GateType::MUL:
      return "<sprite=2>";
    // DIV shares the final return with values outside the enumeration, so the result is never
    // null.
    case GateType::DIV:
      break;
  }
  return "<sprite=3>";
}

Material* GateMaterial(GateType type, const GateMaterials& materials) {
  switch (type) {
    case GateType::SUB:
      return materials.sub;
    case GateType::ADD:
      return materials.add;
    case GateType::MUL:
      return materials.mul;
    case GateType::DIV:
      break;
  }
  return materials.div;
}

void SetPanelMaterial(Renderer& panel, Material* material) {
  // Works on a copy of the whole list, so materials after the first slot are handed back
  // unchanged.
  std::vector<Ref<Material>> list = panel.sharedMaterials;
  if (list.empty())
    list.emplace_back(material);
  else
    list.front() = material;
  panel.SetMaterials(std::move(list));
}

}  // namespace chimera
