#pragma once
// How a renderer paints its mesh: a main colour with an optional second one laid over it in a
// pattern, lit by the scene's light (smoothly or in toon steps, with a rim) or not, opaque or
// blended, outlined or not. Materials are data assets shared by every renderer that lists them; a renderer that
// wants to paint only itself asks for its own copies (Renderer::materials()).

#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace chimera {

/// Where a material's second colour shows, by the mesh's own coordinates.
enum class MaterialPattern { None, Gradient, Belly, Stripes, Spots };

class Material : public Asset {
 public:
  /// Main colour, RGBA; the alpha matters only for transparent materials.
  Color color = Color::White();
  /// Shaded by the scene's directional light and ambient colour; unlit shows the colour as is.
  bool lit = true;
  /// Blended over what is behind it, drawn after the opaque scene.
  bool transparent = false;
  /// Lit in two soft steps (lit side and shade) rather than smoothly.
  bool toon = false;
  /// How bright a rim of light the edges facing away from the eye get, 0 for none (up to 4).
  float rim = 0;
  /// Pixels of a dark line around the silhouette, 0 for none.
  float outlineWidth = 0;
  /// The second colour and where it shows: Gradient from the bottom (main colour) to the top,
  /// Belly on the lower front (the node's +Z), Stripes around and Spots all over, both
  /// patternScale to a metre. Its alpha is how strongly it shows. Only solid, instanced
  /// drawing shows it: a patterned mesh is never batched.
  MaterialPattern pattern = MaterialPattern::None;
  Color patternColor = Color::White();
  float patternScale = 1;

  /// A run-time copy with the same values, named "<name> (Instance)".
  std::shared_ptr<Material> MakeCopy() const;
  /// Made at run time by MakeCopy rather than loaded from a file.
  bool isCopy() const { return !self_.expired(); }
  /// The shared ownership of a run-time copy (empty for loaded assets); renderers that list a
  /// copy hold it through this, so it lives as long as any of them lists it.
  std::shared_ptr<Material> SharedCopy() const { return self_.lock(); }

 private:
  std::weak_ptr<Material> self_;
};

}  // namespace chimera
