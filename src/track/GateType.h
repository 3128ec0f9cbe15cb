#pragma once
// How a gate looks: the operation icon and panel material it shows.

#include <string>

namespace chimera {

class Material;
class Renderer;

/// The look of a gate; the effect of a gate comes from its counts alone.
enum class GateType : int { MUL = 0, DIV = 1, SUB = 2, ADD = 3 };

/// The panel materials of the four looks, as both kinds of gate hold them.
struct GateMaterials {
  Material* mul = nullptr;
  Material* div = nullptr;
  Material* add = nullptr;
  Material* sub = nullptr;
};

/// The inline icon of a look; anything but MUL, ADD and SUB shows the division icon.
const char* GateIcon(GateType type);
/// The panel material of a look, with the same fallback to division.
Material* GateMaterial(GateType type, const GateMaterials& materials);
/// Puts material on the renderer's panel (its first material slot).
void SetPanelMaterial(Renderer& panel, Material* material);

}  // namespace chimera
