/*
 * Copies a material field by field, so a field added to Material needs a line here too.
 */
#include "platform/render/Material.h"

namespace chimera {

std::shared_ptr<Material> Material::MakeCopy() const {
  auto copy = std::make_shared<Material>();
  copy->name = name + " (Instance)";
  copy->color = color;
  copy->lit = lit;
  copy->transparent = transparent;
  copy->toon = toon;
  copy->rim = rim;
  copy->outlineWidth = outlineWidth;
  copy->pattern = pattern;
  copy->patternColor = patternColor;
  copy->patternScale = patternScale;
  // Held weakly, so the copy does not keep itself alive; isCopy() and SharedCopy() depend on it.
  copy->self_ = copy;
  return copy;
}

}  // namespace chimera
